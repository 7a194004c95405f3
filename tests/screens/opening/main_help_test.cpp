/*
 * Runs the help page on its own in a scripted TestProgram, then once inside the whole program, and
 * checks its pixels, its traced name and the ways it ends. A run gives the screen the page asks
 * for next, or nullopt when the script runs out with the page still waiting, so nullopt here means
 * that the page stayed up. Tests of input and idling first reset the mouse through
 * help_with_mouse; the drawing test calls the page directly.
 */
#include "screens/opening/main_help.h"

#include <gtest/gtest.h>

#include <string>

#include "support/headless.h"
#include "text_cells.h"

namespace vmf {
namespace {

using test::shows_text;
using test::TestProgram;

constexpr int kCell = 8;  // 43 rows of 8 x 8 cells

// The page as the opening screen opens it: the mouse driver has been reset.
ScreenId help_with_mouse(Program& p) {
    p.dev.mouse_reset();
    return run_main_help(p);
}

TEST(MainHelp, DrawsFramesTitleAndLines) {
    TestProgram t("wait 0.3");
    EXPECT_EQ(t.run(run_main_help), std::nullopt) << "the page stays without input";
    const Picture pic = t.picture();
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 350);
    // 43 rows of 8 pixels take 344 of the 350 lines, which leaves room below the text for the
    // frame lines at 347 and 349.
    EXPECT_EQ(t.p.display.text_rows(), 43);

    // two frames: light red outside, light cyan inside, one black line between
    for (auto [x, y] : {std::pair{1, 1}, {639, 1}, {1, 349}, {639, 349}, {320, 1}, {1, 175}}) {
        EXPECT_EQ(pic.pixel(x, y), 12) << x << ", " << y;
    }
    // The inner frame lies two pixels in from the outer one on every side: 1 becomes 3, 639
    // becomes 637 and 349 becomes 347.
    for (auto [x, y] : {std::pair{3, 3}, {637, 3}, {3, 347}, {637, 347}, {320, 347}, {637, 175}}) {
        EXPECT_EQ(pic.pixel(x, y), 11) << x << ", " << y;
    }
    // The gap between the frames, the margin outside them and the first pixel inside them are all
    // black.
    EXPECT_EQ(pic.pixel(2, 2), 0);
    EXPECT_EQ(pic.pixel(0, 0), 0);
    EXPECT_EQ(pic.pixel(4, 4), 0);

    struct Line {
        int row, column, colour;
        const char* text;
    } const lines[] = {
        {2, 26, 14, "VORELLA'S MUSIC FLASHCARDS"},
        {3, 26, 14, "        Version 3.0   "},
        {5, 4, 11, "This is a program I wrote to help Vorella learn the names of the notes on"},
        {13, 4, 12, "     Right Boxes:  Treble Clef, Bass Clef, Both Clefs , or Select Note Range"},
        {24, 4, 10, "   Clicking on the PLAY box allows you to play the staff in current key."},
        {40, 4, 7, "   file accompanying this program for Command Line adjustment of the delay."},
        {42, 34, 14, " ENJOY !!"},
    };
    for (const Line& l : lines)
        EXPECT_TRUE(shows_text(pic, kCell, l.row, l.column, l.colour, l.text));
    // The last text of row 24 is 72 characters from column 4, so it ends at column 75 and 76 is
    // the first cell after it.
    EXPECT_TRUE(shows_text(pic, kCell, 24, 76, 0, " ")) << "row 24 ends after its three texts";

    ASSERT_EQ(t.trace("screen").size(), 1u);
    EXPECT_EQ(t.trace("screen")[0]["name"], "main_help");
}

TEST(MainHelp, AnyButtonOrKeyReturnsToTheOpeningScreen) {
    for (const char* input : {"click left 100 100", "click right 100 100", "click middle 100 100",
                              "key Esc", "key a", "key Enter", "key Up"}) {
        TestProgram t(std::string("wait 0.5\n") + input + "\nwait 0.5");
        EXPECT_EQ(t.run([&](Program& p) {
            ScreenId next = help_with_mouse(p);
            // Read within the same run, right after the page returns: a key left in the buffer
            // would reach the opening screen, where an Esc ends the program.
            EXPECT_EQ(p.dev.read_key(), "") << input << ": the key is used up";
            return next;
        }),
                  ScreenId::opening)
            << input;
    }
}

TEST(MainHelp, TheButtonThatOpenedThePageDoesNotCloseIt) {
    // HELP is clicked with the left button; it is still down when the page is drawn.
    TestProgram t("press left\nwait 0.1\nrelease left\nwait 2");
    // Neither the button still held nor its release 0.1 s later may count as a click; the 2 s
    // after that give a late reaction time to show.
    EXPECT_EQ(t.run(help_with_mouse), std::nullopt);
}

TEST(MainHelp, ThereIsNoIdleTimer) {
    TestProgram t("wait 60", {.command_tail = "T2"});
    EXPECT_EQ(t.run(help_with_mouse), std::nullopt) << "no screen saver, the page stays up";
}

TEST(MainHelp, HelpClickedOnTheOpeningScreenStaysUntilAKey) {
    test::HeadlessRun run = test::run_headless(
        "wait 0.5\nclick left 280 325\nwait 1\nshot help\nkey Space\nwait 0.5\nkey Esc");
    EXPECT_EQ(run.exit_status, 0);
    auto screens = run.events("screen");
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0]["name"], "opening");
    EXPECT_EQ(screens[1]["name"], "main_help");
    EXPECT_EQ(screens[2]["name"], "opening");
    // Space is sent after 0.5 + 1 = 1.5 s of waits, so an earlier return would mean that the click
    // which opened the page had also closed it.
    EXPECT_GT(screens[2]["t"].get<double>(), 1.5) << "left only by the key";
    EXPECT_TRUE(shows_text(run.shot("help"), kCell, 2, 26, 14, "VORELLA'S MUSIC FLASHCARDS"));
    EXPECT_EQ(run.events("end").size(), 1u);
}

}  // namespace
}  // namespace vmf
