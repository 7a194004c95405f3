#include "screens/range/range_help.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "screens/range/range_help_pages.h"
#include "screens/range/range_test_support.h"
#include "support/headless.h"

namespace vmf {
namespace {

using namespace vmf::test;

// Page 1 ends with a colour-13 line on row 24, page 2 has its own on row 23
// (8 x 14 cells: row 23 is y 308 to 321).
int page_shown(const Picture& picture) {
    if (picture.width != 640) return 0;
    if (count_colour(picture, 0, 308, 639, 321, 13) > 0) return 2;
    if (count_colour(picture, 0, 322, 335, 335, 13) > 0) return 1;
    return 0;
}

// As from the note range screen: its mode, the mouse reset there.
ScreenId help_from_range_screen(Program& p) {
    p.display.set_display_mode(DisplayMode::low16);
    p.dev.mouse_reset();
    return run_range_help(p);
}

struct PagingCase {
    const char* name;
    const char* script;              // "shot now" marks the moment checked
    std::optional<ScreenId> result;  // note_range when the help was left
    int page;                        // the page shown at "shot now"
};

const PagingCase kPagingCases[] = {
    {"key on page 1 turns, key on page 2 leaves", "key a\nwait 0.1\nshot now\nkey b\nwait 0.1\n",
     ScreenId::note_range, 2},
    {"left click turns, left click leaves", "click left 10 10\nclick left 10 10\nwait 0.1\n",
     ScreenId::note_range, 0},
    {"any button turns page 1", "click middle 10 10\nwait 0.1\nshot now\n", std::nullopt, 2},
    {"right button on page 2 goes back", "key a\nwait 0.1\nclick right 10 10\nwait 0.1\nshot now\n",
     std::nullopt, 1},
    {"middle button on page 2 goes back",
     "key a\nwait 0.1\nclick middle 10 10\nwait 0.1\nshot now\n", std::nullopt, 1},
    {"left and right together go back",
     "key a\nwait 0.1\npress left\npress right\nwait 0.1\nrelease left\nrelease right\n"
     "wait 0.1\nshot now\n",
     std::nullopt, 1},
    // Page 2 is drawn once the button is up, and the same press does not leave it.
    {"a held press turns once", "press left\nwait 0.5\nrelease left\nwait 0.5\nshot now\n",
     std::nullopt, 2},
    {"page 2 waits for the release before leaving",
     "key a\nwait 0.1\npress left\nwait 0.5\nshot now\n", std::nullopt, 2},
    {"back on page 1, then forward and out",
     "key a\nwait 0.1\nclick right 10 10\nkey b\nwait 0.1\nshot now\nkey c\nwait 0.1\n",
     ScreenId::note_range, 2},
};

TEST(RangeHelp, Paging) {
    for (const PagingCase& c : kPagingCases) {
        TestProgram t(std::string("wait 0.1\n") + c.script);
        EXPECT_EQ(t.run(help_from_range_screen), c.result) << c.name;
        if (c.page != 0) {
            EXPECT_EQ(page_shown(t.shot("now")), c.page) << c.name;
        }
        EXPECT_EQ(t.trace("screen").size(), 1u) << c.name;
        EXPECT_EQ(t.trace("screen").at(0)["name"], "range_help") << c.name;
    }
}

TEST(RangeHelp, NoScreenSaverOnThePages) {
    TestProgram t("wait 60\nshot now\n");
    EXPECT_EQ(t.run(help_from_range_screen), std::nullopt);
    EXPECT_EQ(page_shown(t.shot("now")), 1);
}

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
    // Each line's glyphs lie in its own cells, in its own colour.
    auto check = [&](const Picture& pic, const HelpLine& line) {
        int x1 = 8 * (line.column - 1), y1 = 14 * (line.row - 1);
        int x2 = x1 + 8 * static_cast<int>(line.text.size()) - 1, y2 = y1 + 13;
        int ink = 0;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                int v = pic.pixel(x, y);
                EXPECT_TRUE(v == 0 || v == line.colour) << line.text;
                ink += v == line.colour;
            }
        }
        EXPECT_GT(ink, 0) << line.text;
    };
    for (const HelpLine& line : kRangeHelpPage1) check(t.shot("one"), line);
    for (const HelpLine& line : kRangeHelpPage2) check(t.shot("two"), line);
}

}  // namespace
}  // namespace vmf
