/*
 * Pins the arithmetic of the note range screen without drawing anything: where arrows and notes
 * stand, which key a drag or click means, and which clef a range gives. Positions run from 1 to
 * 31, and a larger one lies lower on the staff and further left on the keyboard. Arrow places are
 * in screen pixels while clicks and drags come in mouse units, two to a pixel across, so many
 * expected values are doubled.
 */
#include "screens/range/range_rules.h"

#include <gtest/gtest.h>

namespace vmf {
namespace {

// A key is 9 pixels wide, so position 19 lies 12 keys right of position 31: 17 + 12 * 9 = 125. For
// the high end, 30 keys give 24 + 270 = 294.
TEST(RangeRules, ArrowSetsOfTheTrebleDefault) {
    EXPECT_EQ(low_arrow_x(19), 125);
    EXPECT_EQ(high_arrow_x(1), 294);
    EXPECT_EQ(low_arrow_x(31), 17);   // just right of the keyboard's left edge (x 16)
    EXPECT_EQ(high_arrow_x(31), 24);  // just left of the first key's right line (x 25)
}

TEST(RangeRules, SmallStaffRows) {
    struct Case {
        StaffPosition p;
        int y;
    };
    // A position is worth two and a half rows and the half is dropped: position 6 gives 6 + 12.5,
    // so 18, and position 16 gives 6 + 37.5, so 43.
    for (Case c : {Case{1, 6}, Case{6, 18}, Case{16, 43}, Case{19, 51}, Case{31, 81}}) {
        EXPECT_EQ(range_note_y(c.p), c.y) << "position " << c.p;
    }
}

// The key under the drag pointer's line: 5 pixels (low end) or 10 pixels
// (high end) right of the hot spot, two mouse units per pixel.
TEST(RangeRules, DragPositionFollowsThePointersLine) {
    for (StaffPosition p = 1; p <= 31; ++p) {
        int key_left = 16 + 9 * (31 - p);  // pixel x of the key's left line
        // Covers the 8 pixels between a key's lines and leaves out the line itself. For position
        // 19 the line is at x 124, so 125 to 132 count, which is mouse x 240 to 254 for the low
        // end.
        for (int line = key_left + 1; line <= key_left + 8; ++line) {
            EXPECT_EQ(drag_position(RangeEnd::low, 2 * (line - 5)), p) << line;
            EXPECT_EQ(drag_position(RangeEnd::high, 2 * (line - 10)), p) << line;
        }
    }
}

TEST(RangeRules, DragPositionStaysWithinTheCardPositions) {
    // The confinement runs from mouse x 16 to 592.
    EXPECT_EQ(drag_position(RangeEnd::low, 16), 31);  // left of the keyboard
    // Mouse 16 is pixel 8, and 10 more is 18, which is on the key of position 31 itself.
    EXPECT_EQ(drag_position(RangeEnd::high, 16), 31);
    EXPECT_EQ(drag_position(RangeEnd::low, 592), 1);   // the key above position 1
    EXPECT_EQ(drag_position(RangeEnd::high, 592), 1);  // beyond the last key
    // 290 + 10 = 300, one key past position 1, whose pixels end at 294.
    EXPECT_EQ(drag_position(RangeEnd::high, 580), 1);
    EXPECT_EQ(drag_position(RangeEnd::low, 0), 31);
}

TEST(RangeRules, ClickAreas) {
    const NoteRange range{1, 19};  // x_low 125, x_high 294
    struct Case {
        int x, y;
        RangeClickArea area;
    };
    // The points sit on the areas' edges and one unit outside them. The low arrows take mouse x
    // 250 to 264, which is 2 * 125 and 14 more; the high ones take 574 to 588, ending at 2 * 294.
    const Case cases[] = {
        {19, 10, RangeClickArea::title},         {299, 38, RangeClickArea::title},
        {18, 20, RangeClickArea::none},          {100, 9, RangeClickArea::none},
        {481, 181, RangeClickArea::return_box},  {599, 196, RangeClickArea::return_box},
        {480, 190, RangeClickArea::none},        {500, 197, RangeClickArea::none},
        {39, 181, RangeClickArea::help},         {147, 196, RangeClickArea::help},
        {148, 190, RangeClickArea::none},        {250, 128, RangeClickArea::low_arrows},
        {264, 153, RangeClickArea::low_arrows},  {249, 140, RangeClickArea::none},
        {265, 140, RangeClickArea::none},        {250, 127, RangeClickArea::none},
        {250, 154, RangeClickArea::none},        {574, 140, RangeClickArea::high_arrows},
        {588, 140, RangeClickArea::high_arrows}, {573, 140, RangeClickArea::none},
        {589, 140, RangeClickArea::none},        {400, 140, RangeClickArea::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(range_click_area(c.x, c.y, range), c.area) << c.x << ", " << c.y;
    }
}

// With both ends on one key the two areas coincide: the low arrows start at pixel 206 and the high
// ones end at 213, so both take mouse x 412 to 426.
TEST(RangeRules, OneKeyRangeGivesTheLowEnd) {
    const NoteRange one_key{10, 10};
    int x = 2 * low_arrow_x(10);
    EXPECT_EQ(range_click_area(x, 140, one_key), RangeClickArea::low_arrows);
    EXPECT_EQ(range_click_area(x + 14, 140, one_key), RangeClickArea::low_arrows);
}

TEST(RangeRules, CrossedEndsAreExchanged) {
    EXPECT_EQ(ordered_range({25, 19}), (NoteRange{19, 25}));
    EXPECT_EQ(ordered_range({3, 20}), (NoteRange{3, 20}));
    EXPECT_EQ(ordered_range({7, 7}), (NoteRange{7, 7}));
}

TEST(RangeRules, ClefFromTheRange) {
    struct Case {
        NoteRange range;
        ClefMode clef;
    };
    // Treble wins whenever the bottom is at most 19, even for 13 to 19, which fits both clefs.
    // Otherwise a top of at least 13 gives bass, and the rest needs both.
    const Case cases[] = {
        {{13, 19}, treble_clef_mode}, {{13, 20}, bass_clef_mode},   {{12, 20}, both_clefs_mode},
        {{1, 12}, treble_clef_mode},  {{20, 31}, bass_clef_mode},   {{1, 31}, both_clefs_mode},
        {{1, 19}, treble_clef_mode},  {{31, 31}, bass_clef_mode},   {{19, 19}, treble_clef_mode},
        {{20, 20}, bass_clef_mode},   {{12, 12}, treble_clef_mode},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clef_for_range(c.range), c.clef) << c.range.top << ".." << c.range.bottom;
    }
    SessionState s;
    s.note_range = {20, 31};
    choose_clef_from_range(s);
    EXPECT_EQ(s.clef_mode, bass_clef_mode);
    EXPECT_EQ(s.note_range, (NoteRange{20, 31}));  // the range itself stays
}

}  // namespace
}  // namespace vmf
