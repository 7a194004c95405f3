// The opening screen inside the whole program: its ways out, the keyboard
// alone, and the screen saver coming back to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/headless.h"

namespace vmf {
namespace {

using test::HeadlessRun;
using test::run_headless;

TEST(OpeningFlow, ExitAndEscEndTheProgram) {
    for (const char* input : {"click left 520 327", "key Esc"}) {
        HeadlessRun run = run_headless(std::string("wait 0.3\n") + input + "\nwait 1\nshot after");
        EXPECT_EQ(run.exit_status, 0) << input;
        EXPECT_EQ(run.screen_names(), std::vector<std::string>{"opening"}) << input;
        EXPECT_TRUE(run.events("practice").empty()) << input;
        ASSERT_EQ(run.events("end").size(), 1u) << input;
        // The input comes at 0.3 s and the script runs on for another second, so an end before 1.0
        // s comes from the input and not from the script running out.
        EXPECT_LT(run.events("end")[0]["t"].get<double>(), 1.0) << input << ": at once";
    }
}

TEST(OpeningFlow, WithoutAMouseTheKeyboardAloneRunsTheScreen) {
    HeadlessRun run = run_headless(
        "wait 0.3\nclick left 40 327\nclick left 280 325\nwait 0.3\n"
        "key Down\nkey 2\nkey Enter\nwait 1",
        {"--no-mouse"});
    EXPECT_EQ(run.exit_status, 0);
    auto practice = run.events("practice");
    ASSERT_EQ(practice.size(), 1u) << "the clicks on BEGIN and HELP did nothing";
    // The clicks come at 0.3 s and the first key no sooner than 0.6 s, so practice begun by the
    // click on BEGIN would be traced too early to pass.
    EXPECT_GT(practice[0]["t"].get<double>(), 0.7);
    EXPECT_EQ(practice[0]["selection_index"], 2);
    EXPECT_EQ(practice[0]["key_family"], sharp_keys);
    // The choices are one more than the limit typed, since a card with no signs is a choice too:
    // key 2 gives 3, and key 4 in the next test gives 5.
    EXPECT_EQ(practice[0]["accidental_choices"], 3);
    EXPECT_EQ(practice[0]["limit_marker"], "2");
    EXPECT_EQ(practice[0]["note_range"], nlohmann::json({1, 19}));
    const auto names = run.screen_names();
    EXPECT_EQ(names[0], "opening");
    EXPECT_EQ(std::count(names.begin(), names.end(), "main_help"), 0);
}

TEST(OpeningFlow, AfterTheScreenSaverTheScreenComesBackWithItsChoices) {
    HeadlessRun run = run_headless(
        "wait 0.3\nkey Up\nkey 4\nwait 5\nmove 300 200\nwait 1\nshot back\nkey Enter\nwait 1",
        {"T2"});
    EXPECT_EQ(run.exit_status, 0);
    auto names = run.screen_names();
    // At least three, not exactly: the Enter after the saver leads on to practice, which may add
    // screens of its own.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "opening");
    EXPECT_EQ(names[1], "saver");
    EXPECT_EQ(names[2], "opening");
    auto practice = run.events("practice");
    // The mouse move that ends the saver must not act as a choice, and the Enter must not be taken
    // up by the return to the screen.
    ASSERT_EQ(practice.size(), 1u) << "one Enter begins practice";
    // Up from box 1 goes round to box 12. It was typed before the saver ran, so 12 here shows that
    // the choice outlived it.
    EXPECT_EQ(practice[0]["selection_index"], 12);
    EXPECT_EQ(practice[0]["limit_marker"], "4");
    EXPECT_EQ(practice[0]["accidental_choices"], 5);
}

}  // namespace
}  // namespace vmf
