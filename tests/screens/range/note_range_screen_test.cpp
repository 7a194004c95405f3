/*
 * Tests how the note range screen is entered, redrawn and left. Some tests run that screen alone
 * and look at the screen it returns; others use run_flow, which lets the program's dispatcher
 * carry control through the help and saver screens and back. The order of the screens is read from
 * the trace, and range_pointer_x and range_pointer_y in the session state decide where the pointer
 * starts.
 */
#include "screens/range/note_range_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "app/run_program.h"
#include "screens/range/range_test_support.h"
#include "support/headless.h"

namespace vmf {
namespace {

using namespace vmf::test;

// Sets the pointer start that SELECT NOTE RANGE stores on the opening screen. It must be called
// before the run, as the screen reads these values when it starts.
void enter_from_opening_screen(TestProgram& t) {
    t.p.state.range_pointer_x = 330;
    t.p.state.range_pointer_y = 185;
}

// Set by the handler that run_flow installs, and cleared at the start of each run.
bool opening_reached = false;

// The screens run by the program's dispatcher from the note range screen on,
// until the script ends or the opening screen is reached (it is not run).
void run_flow(TestProgram& t) {
    ScreenTable screens = program_screens();
    opening_reached = false;
    // Returning end stops the dispatcher, so reaching the opening screen finishes the flow.
    screens[ScreenId::opening] = [](Program&) {
        opening_reached = true;
        return ScreenId::end;
    };
    t.run_until_closed([&](Program& p) { run_screens(p, screens, ScreenId::note_range); });
}

std::vector<std::string> screen_names(const TestProgram& t) {
    std::vector<std::string> names;
    for (const auto& e : t.trace("screen")) names.push_back(e["name"]);
    return names;
}

TEST(NoteRangeScreen, ReturnGoesBackToTheOpeningScreenWithTheKeyboardAtHome) {
    TestProgram t("wait 0.1\nclick left 540 188\n");
    enter_from_opening_screen(t);
    EXPECT_EQ(t.run(run_note_range_screen), ScreenId::opening);
    EXPECT_EQ(t.p.state.keyboard_shift, 0);
}

TEST(NoteRangeScreen, PointerStartsAtTheRangePointerStart) {
    TestProgram t("wait 0.1\n");
    enter_from_opening_screen(t);
    EXPECT_EQ(t.run(run_note_range_screen), std::nullopt);
    EXPECT_EQ(t.p.state.mouse_x, 330);
    EXPECT_EQ(t.p.state.mouse_y, 185);
    EXPECT_EQ(t.p.state.current_screen, note_range_screen);
    EXPECT_EQ(t.trace("pointer").back()["shape"], "arrow");
}

TEST(NoteRangeScreen, TitleClickRedrawsAndLeavesThePointerWhereItWas) {
    // A click that hits nothing, a drag of the low end to 27, then the title.
    TestProgram t("wait 0.1\nclick left 250 100\nclick left " + str(low_grip_x(19)) +
                  " 140\nclick left " + str(low_drag_x(27)) +
                  " 140\nwait 0.1\nclick left 100 20\nwait 0.1\nshot redrawn\n");
    enter_from_opening_screen(t);
    run_flow(t);
    // The second entry is the redraw: the title click starts the same screen again.
    EXPECT_EQ(screen_names(t), (std::vector<std::string>{"note_range", "note_range"}));
    // The click position becomes the new pointer start; otherwise the redraw would move the
    // pointer back to (330, 185).
    EXPECT_EQ(t.p.state.range_pointer_x, 100);
    EXPECT_EQ(t.p.state.range_pointer_y, 20);
    EXPECT_EQ(t.p.state.mouse_x, 100);  // polled by the redrawn screen's wait
    EXPECT_EQ(t.p.state.mouse_y, 20);
    // The range moved before the redraw stays.
    EXPECT_EQ(t.p.state.note_range.bottom, 27);
    EXPECT_TRUE(range_note_shown(t.shot("redrawn"), 27));
    EXPECT_TRUE(arrow_shafts_at(t.shot("redrawn"), low_arrow_x(27), high_arrow_x(1)));
}

TEST(NoteRangeScreen, HelpAndBackDrawsTheScreenAgainWithThePointerAtItsStart) {
    TestProgram t(
        "wait 0.1\nclick left 80 188\nwait 0.1\nkey a\nwait 0.1\nkey b\nwait 0.2\n"
        "shot back\n");
    enter_from_opening_screen(t);
    run_flow(t);
    // The first key turns to the second help page and the next one returns.
    EXPECT_EQ(screen_names(t),
              (std::vector<std::string>{"note_range", "range_help", "range_help", "note_range"}));
    EXPECT_EQ(t.p.state.mouse_x, 330);
    EXPECT_EQ(t.p.state.mouse_y, 185);
    EXPECT_EQ(t.shot("back").width, 320);
    EXPECT_TRUE(arrow_shafts_at(t.shot("back"), low_arrow_x(19), high_arrow_x(1)));
}

TEST(NoteRangeScreen, IdleTimerStartsTheSaverAndPutsTheKeyboardBack) {
    TestProgram t("wait 27\n");
    enter_from_opening_screen(t);
    // The keyboard must be put back even though the screen is left by an exception and not by a
    // return.
    EXPECT_THROW(t.run(run_note_range_screen), ScreenSaverDue);
    EXPECT_EQ(t.p.state.current_screen, note_range_screen);
    EXPECT_EQ(t.p.state.keyboard_shift, 0);
    EXPECT_EQ(screen_after_saver(t.p.state.current_screen), ScreenId::note_range);
}

TEST(NoteRangeScreen, AfterTheSaverOneClickOnReturnLeaves) {
    TestProgram t("wait 30\nmove 300 100\nwait 0.5\nclick left 540 188\nwait 0.1\n");
    enter_from_opening_screen(t);
    run_flow(t);
    EXPECT_EQ(screen_names(t), (std::vector<std::string>{"note_range", "saver", "note_range"}));
    // Tells leaving by the click apart from a script that merely ran out, which would give the
    // same screen names.
    EXPECT_TRUE(opening_reached);
    EXPECT_EQ(t.p.state.keyboard_shift, 0);
}

}  // namespace
}  // namespace vmf
