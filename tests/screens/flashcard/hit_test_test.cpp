/*
 * Checks how a mouse position becomes a meaning, from the plain lookup up to the changes a click
 * makes in the session. locate_click is tested on both sides of the region edges, then
 * hit_test_click is tested for what it returns and what it writes to the state. The last tests
 * cover the note head's outline and the rectangle of the right answer's cell, which is in pixels,
 * not mouse units.
 */
#include "screens/flashcard/hit_test.h"

#include <gtest/gtest.h>

#include "flashcard_fixture.h"
#include "host/touch_gestures.h"

namespace vmf {
namespace {

using test::CardSetup;
using test::TestProgram;

struct Where {
    int x, y;
    ClickTarget target;
};

// A default target stands for a point that hits nothing. The helpers below start from the same
// default and set just the fields their region needs, so an expected value never claims two
// regions at once.
constexpr ClickTarget none{};
// A blank accidental means the letter's own cell, while '#' and 'b' mean the small cells to its
// right.
constexpr ClickTarget letter(char l, char a = ' ') {
    ClickTarget t;
    t.letter = l;
    t.accidental = a;
    return t;
}
constexpr ClickTarget note_area() {
    ClickTarget t;
    t.note_area = true;
    return t;
}
constexpr ClickTarget exit_box() {
    ClickTarget t;
    t.exit_box = true;
    return t;
}
constexpr ClickTarget hint_box() {
    ClickTarget t;
    t.hint_box = true;
    return t;
}
constexpr ClickTarget play_box() {
    ClickTarget t;
    t.play_box = true;
    return t;
}

// Mouse units: two per pixel across, one per pixel line down.
const Where kRegions[] = {
    // box A: letter region x 10..57, the sharp and flat cells x 39..57
    {9, 10, none},          // left margin: remainder 0
    {0, 10, none},          // negative remainder
    {10, 10, letter('A')},  // first unit of the letter cell
    {38, 10, letter('A')},  // cell divider column: still the letter
    {39, 10, letter('A', '#')},
    {57, 10, letter('A', '#')},
    {58, 10, none},  // the box's rightmost pixels and the gap
    {73, 10, none},  // gap before B
    {74, 10, letter('B')},
    // rows of box B: borders 3 and 21, sharp 4..11, divider 12, flat 13..20
    {110, 2, none},  // above the boxes
    {110, 3, none},
    {110, 4, letter('B', '#')},
    {110, 11, letter('B', '#')},
    {110, 12, letter('B')},
    {110, 13, letter('B', 'b')},
    {110, 20, letter('B', 'b')},
    {110, 21, none},
    {110, 25, none},         // below the boxes, still the answer row
    {102, 10, letter('B')},  // just left of B's accidental cells
    {103, 10, letter('B', '#')},
    {121, 17, letter('B', 'b')},
    {122, 17, none},
    // the last box and the note area
    {441, 15, letter('G', 'b')},
    {442, 15, none},
    {450, 15, none},
    {451, 15, note_area()},
    {451, 190, note_area()},
    {639, 0, note_area()},
    // command row y 180..194
    {10, 180, exit_box()},
    {78, 194, exit_box()},
    {9, 180, none},
    {79, 186, none},
    {40, 179, none},
    {40, 195, none},
    {88, 180, hint_box()},
    {158, 194, hint_box()},
    {87, 186, none},
    {159, 186, none},
    {170, 180, play_box()},
    {238, 194, play_box()},
    {169, 186, none},
    {239, 186, none},
    {200, 179, none},
    {200, 195, none},
    {300, 100, none},  // the staff
};

TEST(FlashcardHitTest, RegionsInMouseUnits) {
    for (const Where& w : kRegions) {
        EXPECT_EQ(locate_click(w.x, w.y), w.target) << "at " << w.x << ", " << w.y;
    }
}

// Boxes repeat every 64 mouse units, so the offsets give the same edges in each one. For box A (i
// = 1) they are 10, the first letter unit; 38 and 39, either side of the letter and accidental
// border; 57, the last accidental unit; and 58, just outside. Row 8 lies in the sharp cell and row
// 16 in the flat cell.
TEST(FlashcardHitTest, EveryBoxAnswersItsLetter) {
    for (int i = 1; i <= 7; ++i) {
        const char l = kAnswerLetters[size_t(i - 1)];
        EXPECT_EQ(locate_click(64 * i - 54, 8), letter(l)) << l;
        EXPECT_EQ(locate_click(64 * i - 7, 8), letter(l, '#')) << l;
        EXPECT_EQ(locate_click(64 * i - 6, 8), none) << l;
        EXPECT_EQ(locate_click(64 * i - 25, 16), letter(l, 'b')) << l;
        EXPECT_EQ(locate_click(64 * i - 26, 16), letter(l)) << l;
    }
}

// Ties the touch pad's coordinates to the hit test: if either layout moves alone, a pad press
// would land on another cell. Boxes count from 0 here, not from 1 as in the test above.
TEST(FlashcardHitTest, TheAnswerPadPressesEachCellItNames) {
    for (int box = 0; box < 7; ++box) {
        const char l = kAnswerLetters[size_t(box)];
        for (char a : {' ', '#', 'b'}) {
            EXPECT_EQ(
                locate_click(TouchGestures::answer_cell_x(box, a), TouchGestures::answer_cell_y(a)),
                letter(l, a))
                << l << a;
        }
    }
}

// The last three fields are the session's values after the click, with a blank letter and
// accidental where no cell was hit.
struct ButtonCase {
    int x, y, button;
    bool answer_click;
    bool exit_requested;
    const char* letter;
    const char* accidental;
};

// Rows 25 and 26 bracket the end of the answer row: a right click at 25 is an answer even though
// it names no letter, and one at 26 is not.
const ButtonCase kButtonCases[] = {
    {110, 7, kRightButton, true, false, "B", "#"},
    {110, 7, kLeftButton, false, false, "B", "#"},   // the cell is kept, not judged
    {110, 25, kRightButton, true, false, " ", " "},  // answer row below the boxes
    {110, 26, kRightButton, false, false, " ", " "},
    {300, 100, kRightButton, false, false, " ", " "},
    {40, 186, kRightButton, false, true, " ", " "},  // EXIT answers either button
    {40, 186, kLeftButton, false, true, " ", " "},
};

TEST(FlashcardHitTest, BothButtons) {
    TestProgram t("wait 10");
    for (const ButtonCase& c : kButtonCases) {
        // "x" is no valid letter or accidental, so a field the click failed to write would show up
        // as a mismatch.
        t.p.state.clicked_letter = "x";
        t.p.state.clicked_accidental = "x";
        // Starting from the opposite of the expected flag proves that the click both sets it on
        // EXIT and clears it elsewhere.
        t.p.state.exit_requested = !c.exit_requested;
        ClickOutcome out = hit_test_click(t.p, c.x, c.y, c.button);
        EXPECT_EQ(out.answer_click, c.answer_click) << c.x << ", " << c.y << " button " << c.button;
        EXPECT_FALSE(out.on_play_box);
        EXPECT_EQ(t.p.state.exit_requested, c.exit_requested) << c.x << ", " << c.y;
        EXPECT_EQ(t.p.state.clicked_letter, c.letter) << c.x << ", " << c.y;
        EXPECT_EQ(t.p.state.clicked_accidental, c.accidental) << c.x << ", " << c.y;
    }
}

// Elsewhere a click that hits no cell blanks the stored answer, but here the earlier D flat must
// survive, and the whole picture must stay the same.
TEST(FlashcardHitTest, RightClickInTheNoteAreaChangesNothing) {
    TestProgram t("wait 10");
    test::enter_practice_mode(t.p);
    test::choose_card(t.p.state, {});
    // No card is drawn in this test, so the head's height is set by hand to put the second click,
    // at x 500 (pixel column 250), on the head.
    t.p.state.note_head_y = staff_y(15);
    t.p.state.clicked_letter = "D";
    t.p.state.clicked_accidental = "b";
    t.p.state.exit_requested = false;
    const Picture before = t.picture();
    // on the note head itself too
    for (int x : {451, 500}) {
        ClickOutcome out = hit_test_click(t.p, x, test::head_row(15), kRightButton);
        EXPECT_FALSE(out.answer_click);
    }
    EXPECT_EQ(t.p.state.clicked_letter, "D");
    EXPECT_EQ(t.p.state.clicked_accidental, "b");
    EXPECT_FALSE(t.p.state.exit_requested);
    EXPECT_EQ(t.picture().pixels, before.pixels);
}

TEST(FlashcardHitTest, NoteHeadEllipse) {
    SessionState s;
    s.note_head_y = staff_y(9);  // 99.73
    EXPECT_TRUE(on_note_head(s, 500, 100));
    EXPECT_TRUE(on_note_head(s, 500 + 28, 100));   // 14 pixels right
    EXPECT_FALSE(on_note_head(s, 500 + 30, 100));  // 15 pixels right
    EXPECT_TRUE(on_note_head(s, 500, 109));
    EXPECT_FALSE(on_note_head(s, 500, 110));
    EXPECT_FALSE(on_note_head(s, 500 - 30, 100));
}

struct CellCase {
    const char* letter;
    const char* accidental;
    PixelRect cell;
};

// Boxes are 32 pixels apart, so A's cell starts at column 5 and C's at 5 + 2 * 32 = 69. Accidental
// cells start 14 columns further in: B's box starts at 37, its flat at 51. Sharp and flat cells
// share row 12, the divider between them.
TEST(FlashcardHitTest, RightAnswerCell) {
    const CellCase cases[] = {
        {"A", " ", {5, 3, 19, 21}},   {"C", " ", {69, 3, 83, 21}},    {"F", "#", {179, 3, 190, 12}},
        {"B", "b", {51, 12, 62, 21}}, {"G", "b", {211, 12, 222, 21}},
    };
    for (const CellCase& c : cases) {
        EXPECT_EQ(right_answer_cell(c.letter, c.accidental), c.cell) << c.letter << c.accidental;
    }
}

}  // namespace
}  // namespace vmf
