/*
 * Runs the real opening screen without a display: a TestProgram plays a script of keys, clicks and
 * waits, and the tests then look at the picture, the session state and the trace. run gives the
 * screen chosen next, or nullopt when the script ends with the opening screen still up. Where
 * practice is chosen, its trace entry shows the settings it was handed, which ties the marks, keys
 * and clicks to their effect. Some tests call the screen functions themselves through
 * run_until_closed, to catch the screen saver exception or to chain several screens on one
 * program.
 */
#include "screens/opening/opening_screen.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "screens/opening/main_help.h"
#include "screens/opening/opening_draw.h"
#include "support/headless.h"
#include "text_cells.h"

namespace vmf {
namespace {

using test::shows_text;
using test::TestProgram;

// Also makes shows_text compare with the 8 x 14 glyphs; 25 rows of 14 lines fill the 350 lines of
// the picture.
constexpr int kCell = 14;  // 25 rows of 8 x 14 cells

// --- the picture ---

struct Box {
    // Both corners belong to the outline.
    int x1, y1, x2, y2, colour;
};

// Walks all four edges, then probes one pixel on either side of the left edge, one line below the
// top, where a thicker line or a filled box would show. The box must therefore start at x = 1 or
// more.
void expect_outline(const Picture& pic, const Box& b) {
    for (int x = b.x1; x <= b.x2; ++x) {
        EXPECT_EQ(pic.pixel(x, b.y1), b.colour) << x << ", " << b.y1;
        EXPECT_EQ(pic.pixel(x, b.y2), b.colour) << x << ", " << b.y2;
    }
    for (int y = b.y1; y <= b.y2; ++y) {
        EXPECT_EQ(pic.pixel(b.x1, y), b.colour) << b.x1 << ", " << y;
        EXPECT_EQ(pic.pixel(b.x2, y), b.colour) << b.x2 << ", " << y;
    }
    EXPECT_NE(pic.pixel(b.x1 - 1, b.y1 + 1), b.colour) << "one pixel wide";
    EXPECT_NE(pic.pixel(b.x1 + 1, b.y1 + 1), b.colour) << "an outline, not filled";
}

// 32 characters with the corners, the width of the two text lines between the edges.
std::string title_edge(char left, char right) { return left + std::string(30, '\xCD') + right; }

TEST(OpeningScreen, DrawsTitleLabelsBoxesAndMarks) {
    TestProgram t("wait 0.3");
    // The script presses nothing, so the screen is still waiting when it runs out.
    EXPECT_EQ(t.run(run_opening_screen), std::nullopt);
    const Picture pic = t.picture();
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 350);
    EXPECT_EQ(t.p.display.text_rows(), 25);

    // the title box in the double-line characters
    EXPECT_TRUE(shows_text(pic, kCell, 1, 20, 13, title_edge('\xC9', '\xBB')));
    // The space after each hex escape matters: a letter from A to F right behind it would be read
    // as part of the number.
    EXPECT_TRUE(shows_text(pic, kCell, 2, 20, 13, "\xBA           VORELLA'S          \xBA"));
    EXPECT_TRUE(shows_text(pic, kCell, 3, 20, 13, "\xBA       MUSIC FLASHCARDS       \xBA"));
    EXPECT_TRUE(shows_text(pic, kCell, 4, 20, 13, title_edge('\xC8', '\xBC')));

    struct Text {
        int row, column, colour;
        const char* text;
    } const texts[] = {
        {8, 12, 2, "KEY OF C"},    {20, 12, 2, "FLAT & SHARP KEYS"},
        {8, 48, 9, "TREBLE CLEF"}, {20, 48, 9, "SELECT NOTE RANGE"},
        {24, 4, 12, "BEGIN"},      {24, 35, 12, "HELP"},
        {24, 65, 12, "EXIT"},      {8, 8, 9, "X"},  // the marks at first start
        {8, 44, 10, "X"},
    };
    // shows_text also requires colour 0 around the strokes, so stray pixels within these cells
    // fail too.
    for (const Text& s : texts)
        EXPECT_TRUE(shows_text(pic, kCell, s.row, s.column, s.colour, s.text));

    const Box boxes[] = {
        {8, 318, 78, 338, 11},    {250, 318, 320, 338, 11}, {492, 318, 562, 338, 11},
        {38, 95, 78, 112, 10},    {38, 151, 78, 168, 10},   {38, 207, 78, 224, 10},
        {38, 263, 78, 280, 10},   {326, 95, 366, 112, 11},  {326, 151, 366, 168, 11},
        {326, 207, 366, 224, 11}, {326, 263, 366, 280, 11},
    };
    for (const Box& b : boxes) expect_outline(pic, b);

    // This position lies between the two box columns and above the commands, so a click made
    // without moving hits nothing.
    EXPECT_EQ(t.host.pointer_x(), 250);
    EXPECT_EQ(t.host.pointer_y(), 270);
    EXPECT_TRUE(t.p.dev.pointer_visible());
    EXPECT_EQ(t.p.state.current_screen, opening_screen);
    EXPECT_FALSE(t.p.state.play_mode_on);
    ASSERT_EQ(t.trace("screen").size(), 1u);
    EXPECT_EQ(t.trace("screen")[0]["name"], "opening");
}

TEST(OpeningScreen, MarksShowTheChosenFamilyLimitAndClef) {
    TestProgram t("wait 0.3");
    SessionState& s = t.p.state;
    // Only the family and clef are set, not selection_index; the screen must work the index out
    // from them.
    s.key_family = flat_keys;
    s.clef_mode = bass_clef_mode;
    s.accidental_choices = 4;
    s.limit_marker = "3";
    t.run(run_opening_screen);
    const Picture pic = t.picture();
    // The marks are four text rows apart, starting at row 8: flat keys are family 2, so row 16,
    // and the bass clef is mode 1, so row 12.
    EXPECT_TRUE(shows_text(pic, kCell, 16, 8, 9, "3"));
    EXPECT_TRUE(shows_text(pic, kCell, 12, 44, 10, "X"));
    // A space in colour 0 matches only a cell that is blank throughout.
    EXPECT_TRUE(shows_text(pic, kCell, 8, 8, 0, " ")) << "no mark on KEY OF C";
    EXPECT_TRUE(shows_text(pic, kCell, 8, 44, 0, " ")) << "no mark on TREBLE CLEF";
    // 4 * 1 + 2 + 1, from the clef and the family.
    EXPECT_EQ(s.selection_index, 7);
}

// The mark and the stored limit part ways here: the digit is kept in the state, but the KEY OF C
// box goes on showing X.
TEST(OpeningScreen, KeyOfCAlwaysShowsX) {
    TestProgram t("key 5\nwait 0.3");
    t.run(run_opening_screen);
    EXPECT_TRUE(shows_text(t.picture(), kCell, 8, 8, 9, "X"));
    EXPECT_EQ(t.p.state.accidental_choices, 6);
    EXPECT_EQ(t.p.state.limit_marker, "5");
}

TEST(OpeningScreen, AKeyMovesTheMarks) {
    TestProgram t("key Up\nwait 0.3");
    t.run(run_opening_screen);
    const Picture pic = t.picture();
    // Up from index 1 wraps to 12, which is family 3 with clef mode 2, hence rows 20 and 16.
    EXPECT_TRUE(shows_text(pic, kCell, 20, 8, 9, "X")) << "FLAT & SHARP KEYS, no limit";
    EXPECT_TRUE(shows_text(pic, kCell, 16, 44, 10, "X")) << "BOTH CLEFS";
    EXPECT_TRUE(shows_text(pic, kCell, 8, 8, 0, "  ")) << "the old marks are gone";
    EXPECT_TRUE(shows_text(pic, kCell, 8, 44, 0, "  "));
}

TEST(OpeningScreen, ThePointerIsShownAgainAfterHandledClicksAndKeys) {
    // Mixes input that changes a setting with input that does not: x = 700 lies beyond the 640
    // pixels of the picture, and x is a key without a meaning.
    TestProgram t("click left 57 160\nclick left 700 10\nkey x\nkey Down\nwait 0.2");
    t.run(run_opening_screen);
    EXPECT_TRUE(t.p.dev.pointer_visible());
    // The first click selects the sharp keys, index 2, and Down goes on to 3. Had the click been
    // lost, Down would have given 2.
    EXPECT_EQ(t.p.state.selection_index, 3);
}

// --- keys ---

struct KeyScenario {
    const char* name;
    const char* keys;  // script lines; Enter follows
    int selection_index;
    int accidental_choices;
    const char* limit_marker;
};
// Scenarios print as their names, not as raw bytes.
void PrintTo(const KeyScenario& c, std::ostream* os) { *os << c.name; }

// Each arrow key is paired with the capital letter that must do the same: Up with H, Down with P,
// Right with M and Left with K. The small letters leave even the empty marker of the first start
// as it was.
const KeyScenario kKeyScenarios[] = {
    {"UpArrow", "key Up", 12, 8, "X"},
    {"CapitalH", "key H", 12, 8, "X"},
    {"DownArrow", "key Down", 2, 8, "X"},
    {"CapitalP", "key P", 2, 8, "X"},
    {"RightArrow", "key Down\nkey Right", 2, 1, "0"},
    {"CapitalM", "key Down\nkey M", 2, 1, "0"},
    {"LeftArrow", "key Down\nkey Left", 2, 7, "6"},
    {"CapitalK", "key Down\nkey K", 2, 7, "6"},
    {"SmallLetters", "key p\nkey h\nkey m\nkey k", 1, 8, ""},
    {"Digit", "key Down\nkey Down\nkey 2", 3, 3, "2"},
};

class OpeningScreenKeys : public ::testing::TestWithParam<KeyScenario> {};

TEST_P(OpeningScreenKeys, EnterBeginsPracticeWithTheSettings) {
    const KeyScenario& k = GetParam();
    TestProgram t(std::string(k.keys) + "\nkey Enter\nwait 0.2");
    EXPECT_EQ(t.run(run_opening_screen), ScreenId::practice);
    auto practice = t.trace("practice");
    // Stops the test here if practice did not begin, since the lines below index the first entry.
    ASSERT_EQ(practice.size(), 1u);
    EXPECT_EQ(practice[0]["selection_index"], k.selection_index);
    // Undoes the numbering of the selection: 12 gives family 11 % 4 = 3 and clef 11 / 4 = 2.
    EXPECT_EQ(practice[0]["key_family"], (k.selection_index - 1) % 4);
    EXPECT_EQ(practice[0]["clef_mode"], (k.selection_index - 1) / 4);
    EXPECT_EQ(practice[0]["accidental_choices"], k.accidental_choices);
    EXPECT_EQ(practice[0]["limit_marker"], k.limit_marker);
    EXPECT_FALSE(t.p.dev.pointer_visible()) << "practice begins with the pointer hidden";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, OpeningScreenKeys, ::testing::ValuesIn(kKeyScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpeningScreen, EscEndsTheProgram) {
    TestProgram t("key Esc\nwait 0.2");
    EXPECT_EQ(t.run(run_opening_screen), ScreenId::end);
    EXPECT_TRUE(t.trace("practice").empty());
}

TEST(OpeningScreen, OnlyTheLastCharacterOfAKeyCounts) {
    TestProgram t("wait 0.2");
    t.run_until_closed([](Program& p) {
        // The screen is drawn by hand because this test calls the key handler directly, without
        // run_opening_screen.
        draw_opening_screen(p);
        draw_selection_marks(p);
        // The length is given because the string starts with a zero byte, where a plain literal
        // would end. Only the P behind it may act, moving the index from 1 to 2.
        EXPECT_EQ(handle_opening_key(p, std::string("\0P", 2)), std::nullopt);
        EXPECT_EQ(p.state.selection_index, 2);
        EXPECT_EQ(handle_opening_key(p, ""), std::nullopt) << "no key, nothing done";
        EXPECT_EQ(p.state.selection_index, 2);
    });
}

// --- clicks ---

struct ClickScenario {
    const char* name;
    const char* clicks;  // script lines; BEGIN is clicked after them
    int key_family;
    int clef_mode;
};
void PrintTo(const ClickScenario& c, std::ostream* os) { *os << c.name; }

// Covers hits and near misses. (75, 278) is the last pixel inside the fourth left box, (39, 100)
// and (57, 96) fall on or beside an outline, and y = 335 is below the HELP area, which ends at
// 333. The right button must choose nothing.
const ClickScenario kClickScenarios[] = {
    {"LeftBox", "click left 57 160", sharp_keys, treble_clef_mode},
    {"LeftBoxCorner", "click left 75 278", flat_and_sharp_keys, treble_clef_mode},
    {"OnTheOutline", "click left 39 100\nclick left 57 96", key_of_c, treble_clef_mode},
    {"RightBox", "click left 345 215", key_of_c, both_clefs_mode},
    {"RightButton", "click right 57 160\nclick right 345 215", key_of_c, treble_clef_mode},
    {"StripAtTheRight", "click left 630 160", key_of_c, treble_clef_mode},
    {"BelowHelp", "click left 280 335", key_of_c, treble_clef_mode},
};

class OpeningScreenClicks : public ::testing::TestWithParam<ClickScenario> {};

TEST_P(OpeningScreenClicks, BeginStartsPracticeWithTheChoices) {
    const ClickScenario& c = GetParam();
    // (40, 327) is inside BEGIN, so practice starts with whatever the clicks before it left.
    TestProgram t(std::string(c.clicks) + "\nclick left 40 327\nwait 0.2");
    EXPECT_EQ(t.run(run_opening_screen), ScreenId::practice);
    auto practice = t.trace("practice");
    ASSERT_EQ(practice.size(), 1u);
    EXPECT_EQ(practice[0]["key_family"], c.key_family);
    EXPECT_EQ(practice[0]["clef_mode"], c.clef_mode);
    // Clicks set the family and clef separately, and the index must follow: both clefs with the
    // key of C gives 4 * 2 + 0 + 1 = 9.
    EXPECT_EQ(practice[0]["selection_index"], 4 * c.clef_mode + c.key_family + 1);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, OpeningScreenClicks, ::testing::ValuesIn(kClickScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// The pointer is over the second left box, which a left press alone would choose. No wait lies
// between the two presses, so the left button is not held by itself for any scripted time.
TEST(OpeningScreen, BothButtonsTogetherAreNoClick) {
    TestProgram t(
        "move 57 160\npress left\npress right\nwait 0.2\nrelease left\nrelease right\nwait 0.2");
    EXPECT_EQ(t.run(run_opening_screen), std::nullopt);
    EXPECT_EQ(t.p.state.key_family, key_of_c);
}

TEST(OpeningScreen, CommandBoxesLeaveTheScreen) {
    struct {
        const char* click;
        ScreenId next;
    } const cases[] = {
        {"click left 40 327", ScreenId::practice},
        {"click left 280 325", ScreenId::main_help},
        {"click left 345 270", ScreenId::note_range},
        {"click left 520 327", ScreenId::end},
    };
    for (const auto& c : cases) {
        // Each command ends the run, so each case needs a program of its own.
        TestProgram t(std::string(c.click) + "\nwait 0.2");
        EXPECT_EQ(t.run(run_opening_screen), c.next) << c.click;
    }
}

TEST(OpeningScreen, SelectNoteRangePlacesThatScreensPointer) {
    TestProgram t("click left 345 270");
    EXPECT_EQ(t.run(run_opening_screen), ScreenId::note_range);
    EXPECT_EQ(t.p.state.range_pointer_x, 330);
    EXPECT_EQ(t.p.state.range_pointer_y, 185);
}

// --- a custom range from the note range screen ---

class CustomRange : public ::testing::Test {
protected:
    // Equal to none of the clef defaults, so the range reported by practice tells whether it was
    // kept.
    static constexpr NoteRange kCustom{9, 14};
    // Runs the opening screen on the script with a custom range already made.
    nlohmann::json practice_after(const std::string& script) {
        // Each call starts a new program, so calls within one test do not affect each other.
        t = std::make_unique<TestProgram>(script + "\nclick left 40 327\nwait 0.2");
        t->p.state.note_range = kCustom;
        EXPECT_EQ(t->run(run_opening_screen), ScreenId::practice);
        auto practice = t->trace("practice");
        // A null value makes the caller's comparison fail where indexing an empty trace would be
        // invalid.
        return practice.empty() ? nlohmann::json() : practice[0]["note_range"];
    }
    std::unique_ptr<TestProgram> t;
};

TEST_F(CustomRange, SurvivesLeftBoxClicksAndBegin) {
    EXPECT_EQ(practice_after("click left 57 104\nclick left 57 216"), nlohmann::json({9, 14}));
}

TEST_F(CustomRange, IsReplacedByTheTopRightBoxes) {
    // The treble clef is already chosen at the start, so this shows that the range is replaced
    // even when the clef stays the same.
    EXPECT_EQ(practice_after("click left 345 104"), nlohmann::json({1, 19}));
    EXPECT_EQ(practice_after("click left 345 160"), nlohmann::json({13, 31}));
    EXPECT_EQ(practice_after("click left 345 216"), nlohmann::json({1, 31}));
}

TEST_F(CustomRange, IsReplacedByAnyKeyEnterIncluded) {
    // z has no meaning on this screen, yet it resets the range before BEGIN is clicked.
    EXPECT_EQ(practice_after("key z\nwait 0.2"), nlohmann::json({1, 19}));
    // Built by hand because practice_after begins with a click on BEGIN, and because the clef has
    // to be set first. The bass clef shows that the range comes from the current clef and is not
    // simply the treble one.
    t = std::make_unique<TestProgram>("key Enter\nwait 0.2");
    t->p.state.clef_mode = bass_clef_mode;
    t->p.state.note_range = kCustom;
    EXPECT_EQ(t->run(run_opening_screen), ScreenId::practice);
    EXPECT_EQ(t->trace("practice")[0]["note_range"], nlohmann::json({13, 31}));
}

// --- the idle timer ---

TEST(OpeningScreen, IdleTimerRunsOutWithoutMovement) {
    TestProgram t("wait 30", {.command_tail = "T5"});
    bool saver_due = false;
    t.run_until_closed([&](Program& p) {
        // The exception is caught inside the callback, so the program closes normally and its
        // state can still be read.
        try {
            run_opening_screen(p);
        } catch (const ScreenSaverDue&) {
            saver_due = true;
        }
    });
    EXPECT_TRUE(saver_due);
    EXPECT_EQ(t.p.state.current_screen, opening_screen);
}

TEST(OpeningScreen, AHandledKeyRestartsTheIdleTimer) {
    // Keys every 4 seconds with a delay of 5: the timer never runs out.
    TestProgram t("wait 4\nkey x\nwait 4\nkey x\nwait 4\nkey x\nwait 4", {.command_tail = "T5"});
    bool saver_due = false;
    t.run_until_closed([&](Program& p) {
        try {
            run_opening_screen(p);
        } catch (const ScreenSaverDue&) {
            saver_due = true;
        }
    });
    EXPECT_FALSE(saver_due);
}

// --- back from the help page ---

TEST(OpeningScreen, ALeftButtonHeldFromTheHelpPageOnlyRedrawsTheMarks) {
    // Open the page with a click, close it by pressing the left button and keep
    // holding it while the opening screen comes back, then begin with Enter.
    TestProgram t(
        "click left 280 325\nwait 0.5\nmove 57 160\npress left\nwait 3\nshot held\n"
        "release left\nwait 0.2\nkey Enter\nwait 0.2");
    std::optional<ScreenId> help, opening, end;
    // The three screens run in sequence on one program, so the button state and the settings carry
    // over from each to the next.
    t.run_until_closed([&](Program& p) {
        help = run_opening_screen(p);
        opening = run_main_help(p);
        end = run_opening_screen(p);
    });
    EXPECT_EQ(help, ScreenId::main_help);
    EXPECT_EQ(opening, ScreenId::opening);
    EXPECT_EQ(end, ScreenId::practice);
    auto practice = t.trace("practice");
    ASSERT_EQ(practice.size(), 1u);
    // The button went down at (57, 160), inside the box for the sharp keys.
    EXPECT_EQ(practice[0]["key_family"], key_of_c) << "the held button chose no box";
    EXPECT_EQ(practice[0]["selection_index"], 1);
    // Taken while the button was still down, so the marks must be there before it is let go.
    const Picture& held = t.shot("held");
    EXPECT_TRUE(shows_text(held, kCell, 8, 8, 9, "X"));
    EXPECT_TRUE(shows_text(held, kCell, 8, 44, 10, "X"));
    EXPECT_EQ(t.host.pointer_x(), 250);
    EXPECT_EQ(t.host.pointer_y(), 270);
    // Taken as a click on every pass, it drew the marks (and restarted the idle
    // timer) until it was let go, three seconds after the screen came back.
    EXPECT_GE(t.p.state.idle_since, 12 * 3600 + 3);
}

}  // namespace
}  // namespace vmf
