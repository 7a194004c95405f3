#include "screens/range/range_page.h"

#include <gtest/gtest.h>

#include "screens/range/range_rules.h"
#include "screens/range/range_test_support.h"
#include "screens/range/small_staff.h"
#include "support/headless.h"

namespace vmf {
namespace {

using test::arrow_shafts_at;
using test::count_colour;
using test::range_note_shown;
using test::TestProgram;

// The screen as it stands right after drawing, for a given range.
Picture drawn_screen(NoteRange range, SessionState* after = nullptr) {
    TestProgram t("wait 0.01");
    t.p.state.note_range = range;
    t.p.state.range_pointer_x = 330;
    t.p.state.range_pointer_y = 185;
    t.run_until_closed([](Program& p) { draw_note_range_screen(p); });
    if (after) *after = t.p.state;
    return t.picture();
}

TEST(RangePage, KeyboardStandsFortyPixelsHigher) {
    SessionState s;
    Picture pic = drawn_screen({1, 19}, &s);
    EXPECT_EQ(s.keyboard_shift, -1);
    ASSERT_EQ(pic.width, 320);
    EXPECT_EQ(pic.pixel(12, 95), 15);  // the white page above the frame
    EXPECT_EQ(pic.pixel(12, 96), 1);
    EXPECT_EQ(pic.pixel(308, 157), 1);
    EXPECT_EQ(pic.pixel(14, 98), 2);
    EXPECT_EQ(pic.pixel(16, 130), 0);   // the keyboard's left edge
    EXPECT_EQ(pic.pixel(20, 130), 15);  // white key 0, below the black keys
    EXPECT_EQ(pic.pixel(12, 158), 15);
}

TEST(RangePage, ArrowSetsStandOnTheEnds) {
    for (NoteRange range : {NoteRange{1, 19}, NoteRange{13, 31}, NoteRange{5, 27}}) {
        Picture pic = drawn_screen(range);
        int x_low = low_arrow_x(range.bottom);
        int x_high = high_arrow_x(range.top);
        EXPECT_TRUE(arrow_shafts_at(pic, x_low, x_high)) << range.top << ".." << range.bottom;
        // Two shafts of 7 pixels on each arrow row, nothing else in colour 9.
        EXPECT_EQ(count_colour(pic, 0, 136, 319, 136, 9), 14);
        // The heads: the low end's points right, the high end's left.
        EXPECT_EQ(pic.pixel(x_low + 5, 135), 9);
        EXPECT_EQ(pic.pixel(x_low + 3, 134), 9);
        EXPECT_EQ(pic.pixel(x_high - 4, 135), 9);
        EXPECT_EQ(pic.pixel(x_high - 3, 134), 9);
    }
}

TEST(RangePage, DefaultRangeNotesAndArrows) {
    Picture pic = drawn_screen({1, 19});
    EXPECT_TRUE(arrow_shafts_at(pic, 125, 294));
    EXPECT_TRUE(range_note_shown(pic, 19));
    EXPECT_TRUE(range_note_shown(pic, 1));
    // Nothing else yellow on the small staff.
    EXPECT_EQ(count_colour(pic, 240, 0, 319, 90, 14), 2 * 5 * 2);
}

TEST(RangePage, SmallStaffLinesAndLedgerLines) {
    Picture pic = drawn_screen({1, 19});
    for (int y : {20, 25, 30, 35, 40, 50, 55, 60, 65, 70}) {
        EXPECT_EQ(count_colour(pic, 261, y, 300, y, 5), 40) << y;  // right of the clef
    }
    EXPECT_EQ(pic.pixel(240, 45), 15);  // no full line between the staves
    for (int y : {10, 15, 45, 75, 80}) {
        EXPECT_EQ(pic.pixel(270, y), 5) << y;
        EXPECT_EQ(pic.pixel(285, y), 5) << y;
        EXPECT_EQ(pic.pixel(269, y), 15) << y;
        EXPECT_EQ(pic.pixel(286, y), 15) << y;
    }
    EXPECT_EQ(count_colour(pic, 240, 20, 240, 40, 5), 21);
    EXPECT_EQ(count_colour(pic, 240, 50, 240, 70, 5), 21);
    EXPECT_EQ(pic.pixel(240, 45), 15);
}

TEST(RangePage, OneKeyRangeShowsNoNote) {
    Picture pic = drawn_screen({10, 10});
    EXPECT_EQ(count_colour(pic, 240, 0, 319, 90, 14), 0);
    EXPECT_FALSE(range_note_shown(pic, 10));
    // Both arrow sets on the same key.
    EXPECT_TRUE(arrow_shafts_at(pic, low_arrow_x(10), high_arrow_x(10)));
    EXPECT_EQ(count_colour(pic, 0, 136, 319, 136, 9), 8);
}

TEST(RangePage, TitleBoxWhiteLettersOnBlue) {
    Picture pic = drawn_screen({1, 19});
    EXPECT_EQ(pic.pixel(9, 9), 12);  // the outline
    EXPECT_EQ(pic.pixel(150, 39), 12);
    EXPECT_EQ(pic.pixel(15, 10), 1);  // the box filled blue around the letters
    EXPECT_EQ(pic.pixel(145, 35), 1);
    // The closed insides of O, R, A, O, R.
    const int insides[][2] = {{51, 19}, {75, 27}, {83, 17}, {90, 18}, {115, 25}};
    for (const auto& q : insides) EXPECT_EQ(pic.pixel(q[0], q[1]), 1) << q[0];
    EXPECT_EQ(count_colour(pic, 10, 10, 149, 38, 0), 0);  // no black left in the box
    EXPECT_GT(count_colour(pic, 40, 16, 127, 31, 15), 100);
}

TEST(RangePage, CommandBoxesBracesAndClefSigns) {
    Picture pic = drawn_screen({1, 19});
    EXPECT_EQ(pic.pixel(243, 181), 13);
    EXPECT_EQ(pic.pixel(242, 180), 0);
    EXPECT_EQ(pic.pixel(18, 193), 13);
    EXPECT_GT(count_colour(pic, 248, 184, 295, 191, 15), 40);  // "RETURN"
    EXPECT_EQ(count_colour(pic, 24, 184, 31, 191, 15), 0);     // the blank before "HELP"
    // The braces' straight parts.
    EXPECT_EQ(count_colour(pic, 22, 163, 106, 163, 4), 85);
    EXPECT_EQ(count_colour(pic, 204, 91, 288, 91, 4), 85);
    EXPECT_EQ(pic.pixel(111, 167), 4);
    EXPECT_EQ(pic.pixel(199, 86), 4);
    // The clef signs by the braces: bass starts at (105, 175), treble at (200, 51).
    EXPECT_EQ(pic.pixel(105, 175), 12);
    EXPECT_EQ(pic.pixel(200, 51), 12);
    EXPECT_EQ(pic.pixel(250, 14), 1);  // the small staff's own clefs
    EXPECT_EQ(pic.pixel(246, 56), 1);
}

TEST(RangeNotes, ImagesPutYellowHeadsOnWhiteAndTakeThemAway) {
    TestProgram t("wait 0.01");
    Picture with_notes, without;
    t.run_until_closed([&](Program& p) {
        p.display.set_display_mode(DisplayMode::low16);
        p.display.fill_box({0, 0}, {319, 199}, 15);
        const auto images = make_range_note_images(p.display);
        EXPECT_EQ(t.picture().pixels, std::vector<uint8_t>(320 * 200, 15));
        toggle_range_note(p.display, images, 16);  // a line note
        toggle_range_note(p.display, images, 7);   // a space note
        with_notes = t.picture();
        toggle_range_note(p.display, images, 16);
        toggle_range_note(p.display, images, 7);
        without = t.picture();
    });
    // W = white, K = black outline, Y = yellow head.
    const char* line_note[] = {"WKKKKKW", "KYYYYYK", "KYYYYYK", "KYYYYYK", "WKKKKKW"};
    const char* space_note[] = {"WKKKKKW", "KYYYYYK", "KYYYYYK", "WKKKKKW", "WWWWWWW"};
    auto colour = [](char c) { return c == 'W' ? 15 : c == 'K' ? 0 : 14; };
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 7; ++col) {
            EXPECT_EQ(with_notes.pixel(275 + col, 43 + row), colour(line_note[row][col]))
                << "line note " << col << ", " << row;
            EXPECT_EQ(with_notes.pixel(275 + col, 21 + row), colour(space_note[row][col]))
                << "space note " << col << ", " << row;
        }
    }
    EXPECT_EQ(count_colour(with_notes, 0, 0, 319, 199, 14), 15 + 10);
    EXPECT_EQ(without.pixels, std::vector<uint8_t>(320 * 200, 15));
}

}  // namespace
}  // namespace vmf
