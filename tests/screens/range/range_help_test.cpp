/*
 * Plays scripted mouse and key input against the two help pages and checks which page shows, when
 * the help is left and what is printed. A run starts in the state the note range screen leaves
 * behind, goes through run_range_help, and yields a result, named shots and a screen trace. The
 * paging table is checked against all three, while the text tables are compared with the shots
 * cell by cell. The page on view is told only by where its colour 13 line stands, so a change to
 * the prompts' rows or colours also touches the paging checks.
 */
#include "screens/range/range_help.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screens/opening/text_cells.h"
#include "screens/range/range_test_support.h"
#include "support/headless.h"

namespace vmf {
namespace {

using namespace vmf::test;

// Page 1 ends with a colour-13 line on row 24, page 2 has its own on row 23
// (8 x 14 cells: row 23 is y 308 to 321).
int page_shown(const Picture& picture) {
    // Any other width is not a help page, and turning it away here keeps the counts below from
    // reading x 639 on a 320 pixel wide picture.
    if (picture.width != 640) return 0;
    // Page 1 leaves row 23 blank. Page 2 also prints on row 24, but in colour 12, so its last line
    // cannot pass for page 1's prompt.
    if (count_colour(picture, 0, 308, 639, 321, 13) > 0) return 2;
    if (count_colour(picture, 0, 322, 335, 335, 13) > 0) return 1;
    return 0;
}

// As from the note range screen: its mode, the mouse reset there.
ScreenId help_from_range_screen(Program& p) {
    // This mode is 320 pixels wide, so a 640 pixel wide shot also proves that the help set a mode
    // of its own.
    p.display.set_display_mode(DisplayMode::low16);
    p.dev.mouse_reset();
    return run_range_help(p);
}

// One script with everything it should lead to. An empty result means that the script ran out
// while the help was still open.
struct PagingCase {
    const char* name;
    const char* script;              // "shot now" marks the moment checked
    std::optional<ScreenId> result;  // note_range when the help was left
    // 0 skips the check, for a script that takes no shot "now".
    int page;                        // the page shown at "shot now"
    // Going back counts as a new drawing, so page 1, page 2 and page 1 again give {1, 2, 1}.
    std::vector<int> pages_traced;   // a screen event for every page drawn
};

// Page 1 turns on a key or a button. On page 2 a key or a left click alone leaves, while the right
// or middle button goes back, even with the left one held. The cases with a long press pin that a
// button acts on page 2 only after its release.
const PagingCase kPagingCases[] = {
    {"key on page 1 turns, key on page 2 leaves",
     "key a\nwait 0.1\nshot now\nkey b\nwait 0.1\n",
     ScreenId::note_range,
     2,
     {1, 2}},
    {"left click turns, left click leaves",
     "click left 10 10\nclick left 10 10\nwait 0.1\n",
     ScreenId::note_range,
     0,
     {1, 2}},
    {"any button turns page 1",
     "click middle 10 10\nwait 0.1\nshot now\n",
     std::nullopt,
     2,
     {1, 2}},
    {"right button on page 2 goes back",
     "key a\nwait 0.1\nclick right 10 10\nwait 0.1\nshot now\n",
     std::nullopt,
     1,
     {1, 2, 1}},
    {"middle button on page 2 goes back",
     "key a\nwait 0.1\nclick middle 10 10\nwait 0.1\nshot now\n",
     std::nullopt,
     1,
     {1, 2, 1}},
    {"left and right together go back",
     "key a\nwait 0.1\npress left\npress right\nwait 0.1\nrelease left\nrelease right\n"
     "wait 0.1\nshot now\n",
     std::nullopt,
     1,
     {1, 2, 1}},
    // Page 2 is drawn once the button is up, and the same press does not leave it.
    {"a held press turns once",
     "press left\nwait 0.5\nrelease left\nwait 0.5\nshot now\n",
     std::nullopt,
     2,
     {1, 2}},
    {"page 2 waits for the release before leaving",
     "key a\nwait 0.1\npress left\nwait 0.5\nshot now\n",
     std::nullopt,
     2,
     {1, 2}},
    {"back on page 1, then forward and out",
     "key a\nwait 0.1\nclick right 10 10\nkey b\nwait 0.1\nshot now\nkey c\nwait 0.1\n",
     ScreenId::note_range,
     2,
     {1, 2, 1, 2}},
};

TEST(RangeHelp, Paging) {
    for (const PagingCase& c : kPagingCases) {
        // The wait in front leaves time for page 1 to be drawn before the first input of the case.
        TestProgram t(std::string("wait 0.1\n") + c.script);
        EXPECT_EQ(t.run(help_from_range_screen), c.result) << c.name;
        if (c.page != 0) {
            EXPECT_EQ(page_shown(t.shot("now")), c.page) << c.name;
        }
        std::vector<int> pages;
        for (const auto& screen : t.trace("screen")) {
            EXPECT_EQ(screen["name"], "range_help") << c.name;
            // An event without a page number counts as 0, which no case expects, so it shows up as
            // a mismatch below instead of an exception.
            pages.push_back(screen.value("page", 0));
        }
        // Compares order and repeats, so a page drawn twice for one press fails even when the
        // right page is on view at the end.
        EXPECT_EQ(pages, c.pages_traced) << c.name;
    }
}

// A full minute without input must leave page 1 on view and the help still open.
TEST(RangeHelp, NoScreenSaverOnThePages) {
    TestProgram t("wait 60\nshot now\n");
    EXPECT_EQ(t.run(help_from_range_screen), std::nullopt);
    EXPECT_EQ(page_shown(t.shot("now")), 1);
}

// The pages' text as the player reads it, written out here on its own (blanks
// included): every line in its row, column and colour, and nothing else.
struct PinnedLine {
    // Text cells counted from 1: row 23 begins at y 22 * 14 = 308, and column 20 at x 19 * 8 =
    // 152.
    int row, column, colour;
    std::string_view text;
};
// The last sentence breaks off on row 22 and goes on at the top of page 2. Row 23 has to stay
// empty here, because page_shown takes colour 13 there for page 2.
const PinnedLine kPageOne[] = {
    {2, 26, 14, "VORELLA'S MUSIC FLASHCARDS"},
    {3, 23, 14, "Note Range Selection Help Screen"},
    {5, 8, 11, "The range of notes which are randomly generated during the flashcard "},
    {6, 4, 11, "session can now be limited in this section of the program to a smaller "},
    {7, 4, 11, "range than provided by default settings. This allows Vorella's Music"},
    {8, 4, 11, "Flashcards to be set up for use by beginning students of music who "},
    {9, 4, 11, "need to be introduced to music notation a few notes at a time."},
    {11, 8, 11, "The range change screen displays the current range of notes in two "},
    {12, 4, 11, "ways.  In the upper right of the screen is a double staff showing two "},
    {13, 4, 11, "notes which represent the highest and lowest notes which will be  "},
    {14, 4, 11, "generated during the flashcard session.  A keyboard is also shown with"},
    {15, 4, 11, "a pair of bracketing arrow sets for the same range. "},
    {17, 8, 11, "To change the range of generated notes, just position the arrow cursor"},
    {18, 4, 11, "over an arrow set on the keyboard and click the left mouse button.  The "},
    {19, 4, 11, "cursor becomes a specialized cursor which is trapped within the keyboard"},
    {20, 4, 11, "image. This cursor moves with mouse motion and the notes on the staff"},
    {21, 4, 11, "change position simultaneously.  Move the cursor until its vertical line"},
    {22, 4, 11, "is on the key representing the range extreme you desire and click the "},
    {24, 20, 13, "Click mouse button for second page"},
};

// The two prompts differ in colour as well as row, and page_shown relies on both.
const PinnedLine kPageTwo[] = {
    {2, 26, 14, "VORELLA'S MUSIC FLASHCARDS"},
    {3, 19, 14, "Note Range Selection Help Screen, Cont'd"},
    {5, 4, 11, "left mouse button .  The cursor returns to its arrow shape allowing"},
    {6, 4, 11, "the above process to be repeated to further define the range.  If the  "},
    {7, 4, 11, "range thus defined falls entirely within the Bass Clef bracket under the "},
    {8, 4, 11, "keyboard, all the notes generated in the flashcard session will be in the"},
    {9, 4, 11, "Bass Clef.  Likewise for the Treble Clef.  A range larger than these "},
    {10, 4, 11, "will require both clefs being used. A range strictly within the overlap "},
    {11, 4, 11, "region will be displayed in Treble Clef only. A flashcard session can be"},
    {12, 4, 11, "created for note meters alone by setting the range to zero length."},
    {14, 8, 11, "When you RETURN to the startup screen, selecting one of the top three"},
    {15, 4, 11, "boxes on the right side will reset the range you have just selected to "},
    {16, 4, 11, "original defaults.  You may, however, modify the left column of boxes "},
    {17, 4, 11, "without affecting the changes you have just made to note range. "},
    {19, 8, 11, "When you select BEGIN from the startup screen, the flashcard session "},
    {20, 4, 11, "begins, and the notes displayed will be within the range you selected in"},
    {21, 4, 11, "the Note Range Selection screen."},
    {23, 20, 13, "Click right button for previous page"},
    {24, 20, 12, "Click left mouse button to escape"},
};

// The page shows exactly these lines: each in its cells, and every other cell
// inside the frames blank.
void expect_page(const Picture& pic, std::span<const PinnedLine> lines) {
    // One more than the 25 rows and 80 columns, so that cells counted from 1 index directly. The
    // access is unchecked, so a pinned line must not run past column 80.
    std::vector<std::vector<bool>> used(26, std::vector<bool>(81, false));
    for (const PinnedLine& l : lines) {
        EXPECT_TRUE(shows_text(pic, 14, l.row, l.column, l.colour, l.text)) << l.text;
        // Marks a cell for each character, blanks too: the 34 characters from column 20 on row 24
        // of page 1 take columns 20 to 53.
        for (size_t i = 0; i < l.text.size(); ++i) used[size_t(l.row)][size_t(l.column) + i] = true;
    }
    // The outermost rows and columns are left out because the frame lines run through them.
    for (int row = 2; row <= 24; ++row) {
        for (int column = 2; column <= 79; ++column) {
            if (!used[size_t(row)][size_t(column)]) {
                EXPECT_TRUE(shows_text(pic, 14, row, column, 0, " ")) << row << ", " << column;
            }
        }
    }
}

// Two frames lie one inside the other: colour 12 one pixel in from the top left, colour 11 two
// pixels further, and a black gap between them. The size is asserted first because the far corners
// are read at fixed places.
TEST(RangeHelp, PagesAreFramedAndPrintedInTheirColours) {
    TestProgram t("wait 0.1\nshot one\nkey a\nwait 0.1\nshot two\n");
    t.run(help_from_range_screen);
    for (const char* name : {"one", "two"}) {
        const Picture& pic = t.shot(name);
        ASSERT_EQ(pic.width, 640);
        ASSERT_EQ(pic.height, 350);
        EXPECT_EQ(pic.pixel(1, 1), 12);
        EXPECT_EQ(pic.pixel(639, 349), 12);
        EXPECT_EQ(pic.pixel(3, 3), 11);
        EXPECT_EQ(pic.pixel(637, 347), 11);
        EXPECT_EQ(pic.pixel(2, 2), 0);
    }
}

TEST(RangeHelp, ThePagesReadWordForWord) {
    TestProgram t("wait 0.1\nshot one\nkey a\nwait 0.1\nshot two\n");
    t.run(help_from_range_screen);
    expect_page(t.shot("one"), kPageOne);
    expect_page(t.shot("two"), kPageTwo);
}

}  // namespace
}  // namespace vmf
