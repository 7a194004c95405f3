/*
 * Runs short scripts through the headless program and checks what comes back: exit status, error
 * text, the trace of events and the pictures taken. Command-line options fix the random seed and
 * the clock, so results can be compared exactly. The failure cases expect status 2 and an empty
 * trace, so a run that is refused must not even log its start event.
 */
#include "app/scripted_run.h"

#include <gtest/gtest.h>

#include "support/headless.h"

namespace vmf {
namespace {

// The raw string opens with a newline and indents its commands, so exit status 0 also shows that
// blank lines and leading spaces are accepted.
constexpr const char* kTour = R"(
    wait 0.5
    shot opening
    click left 330 185
    wait 0.5
    key Esc
    wait 0.5
)";

TEST(ScriptedRun, EveryTraceLineHasItsTimeAndEvent) {
    test::HeadlessRun run = test::run_headless(kTour, {"--seed", "5"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    // Start, end and at least one event between them; this also guards front() and back() below.
    ASSERT_GE(run.trace.size(), 3u);
    double last = 0;
    for (const auto& line : run.trace) {
        ASSERT_TRUE(line.is_object()) << line;
        ASSERT_TRUE(line.contains("t") && line["t"].is_number()) << line;
        ASSERT_TRUE(line.contains("event") && line["event"].is_string()) << line;
        EXPECT_GE(line["t"].get<double>(), last) << "time never runs backwards: " << line;
        last = line["t"].get<double>();
    }
    EXPECT_EQ(run.trace.front()["event"], "start");
    EXPECT_EQ(run.trace.front()["seed"], 5);
    EXPECT_EQ(run.trace.back()["event"], "end");
}

TEST(ScriptedRun, TheSameScriptGivesTheSameRun) {
    test::HeadlessRun a = test::run_headless(kTour, {"--seed", "9", "--clock", "08:30:00"});
    test::HeadlessRun b = test::run_headless(kTour, {"--seed", "9", "--clock", "08:30:00"});
    EXPECT_EQ(a.trace, b.trace);
    // An assert, because the loop indexes both lists by the length of the first.
    ASSERT_EQ(a.shots.size(), b.shots.size());
    for (size_t i = 0; i < a.shots.size(); ++i) {
        EXPECT_EQ(a.shots[i].picture.pixels, b.shots[i].picture.pixels);
        EXPECT_EQ(a.shots[i].picture.palette, b.shots[i].picture.palette);
    }
}

TEST(ScriptedRun, WithoutASeedTheClockSeedsTheCards) {
    auto seed_at = [](const char* clock) {
        test::HeadlessRun run = test::run_headless("wait 0.2", {"--clock", clock});
        return run.events("start").at(0)["seed"];
    };
    // The clock ticks since midnight when the program starts: 1193182 / 65536
    // ticks a second, whole ticks counted.
    EXPECT_EQ(seed_at("10:00:00"), 655434) << "floor(36000 x 1193182 / 65536)";
    // One second adds 18.2 ticks: 655434.4 becomes 655452.7, so rounding instead of cutting off
    // would give 655453.
    EXPECT_EQ(seed_at("10:00:01"), 655452) << "floor(36001 x 1193182 / 65536)";
    EXPECT_EQ(seed_at("00:00:00"), 0);
}

TEST(ScriptedRun, ShotsAreThePictureAtTheLogicalSize) {
    test::HeadlessRun run = test::run_headless("wait 0.5\nshot opening\n");
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const Picture& shot = run.shot("opening");
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 350);
    EXPECT_EQ(shot.palette.size(), 16u);
}

TEST(ScriptedRun, ABadScriptLineIsReportedAndNothingRuns) {
    // The first line is valid, yet the trace must stay empty: the whole script has to be checked
    // before its first command runs.
    test::HeadlessRun run = test::run_headless("wait 1\nfly away\n");
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.errors, "flashcards: line 2: unknown command 'fly'\n");
    EXPECT_TRUE(run.trace.empty());
}

TEST(ScriptedRun, AnUnwritableShotsFolderStopsTheRunWithStatus2) {
    std::string dir = test::make_temp_dir();
    std::string blocker = dir + "/file";
    {
        // A plain file stands where the path needs a folder, so file/pictures cannot be created.
        std::FILE* f = std::fopen(blocker.c_str(), "w");
        std::fclose(f);
    }
    test::HeadlessRun run =
        test::run_headless("shot a\nwait 1", {"--shots", blocker + "/pictures"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.errors.find("shots folder"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.trace.empty()) << "nothing ran";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vmf
