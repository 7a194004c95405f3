// The whole program: the range chosen on the note range screen is the range
// practice draws its cards from.
#include <gtest/gtest.h>

#include <string>

#include "app/run_program.h"
#include "screens/range/range_test_support.h"
#include "support/headless.h"

namespace vmf {
namespace {

using namespace vmf::test;

TEST(RangeScenario, CardsLieInsideTheChosenRange) {
    // Opening screen: SELECT NOTE RANGE. Range screen: low end 19 -> 28, high
    // end 1 -> 20, RETURN. Opening screen: BEGIN. Then card after card.
    std::string script = "wait 0.5\nclick left 340 270\nwait 0.5\n";
    script += "click left " + str(low_grip_x(19)) + " 140\nclick left " + str(low_drag_x(28)) +
              " 140\nwait 0.2\n";
    script += "click left " + str(high_grip_x(1)) + " 140\nclick left " + str(high_drag_x(20)) +
              " 140\nwait 0.2\n";
    script += "click left 540 188\nwait 0.5\nclick left 40 325\nwait 1\n";
    for (int i = 0; i < 20; ++i) script += "key a\nwait 1.5\nkey b\nwait 1\n";
    script += "key Esc\nwait 0.5\nkey Esc\nwait 0.5\n";

    HeadlessRun run = run_headless(script, {"--seed", "11"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;

    auto ranges = run.events("range");
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[1]["top"], 20);
    EXPECT_EQ(ranges[1]["bottom"], 28);
    EXPECT_EQ(ranges[1]["clef_mode"], bass_clef_mode);

    auto practice = run.events("practice");
    ASSERT_EQ(practice.size(), 1u);
    EXPECT_EQ(practice[0]["note_range"], nlohmann::json::array({20, 28}));
    EXPECT_EQ(practice[0]["clef_mode"], bass_clef_mode);

    auto cards = run.events("card");
    ASSERT_GE(cards.size(), 15u);
    for (const auto& card : cards) {
        int position = card["position"];
        EXPECT_GE(position, 20);
        EXPECT_LE(position, 28);
        EXPECT_EQ(card["clef"], bass_clef);
    }
}

// The screen reads no keys; one typed there is dropped when it is left, so
// the opening screen does not take it for a choice of the default range.
TEST(RangeScenario, KeyTypedOnTheRangeScreenKeepsTheChosenRange) {
    std::string script = "wait 0.5\nclick left 340 270\nwait 0.5\n";
    script += "click left " + str(low_grip_x(19)) + " 140\nclick left " + str(low_drag_x(12)) +
              " 140\nwait 0.2\nkey x\nwait 0.2\n";
    script += "click left 540 188\nwait 0.5\nclick left 40 325\nwait 1\n";
    HeadlessRun run = run_headless(script, {"--seed", "3"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    auto practice = run.events("practice");
    ASSERT_EQ(practice.size(), 1u);
    EXPECT_EQ(practice[0]["note_range"], nlohmann::json::array({1, 12}));
}

TEST(RangeScenario, KeyTypedOnTheRangeScreenDoesNotTurnTheHelpPage) {
    TestProgram t("wait 0.1\nkey x\nkey y\nwait 0.1\nclick left 80 188\nwait 0.3\n");
    t.p.state.range_pointer_x = 330;
    t.p.state.range_pointer_y = 185;
    ScreenTable screens = program_screens();
    t.run_until_closed([&](Program& p) { run_screens(p, screens, ScreenId::note_range); });
    auto names = t.trace("screen");
    ASSERT_EQ(names.size(), 2u);  // note_range, range_help, and it stays there
    EXPECT_EQ(names[1]["name"], "range_help");
}

}  // namespace
}  // namespace vmf
