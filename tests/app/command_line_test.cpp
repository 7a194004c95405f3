// The real program's exit status and messages, as a shell or a tool sees them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/headless.h"
#include "support/program_folder.h"

namespace vmf {
namespace {

namespace fs = std::filesystem;

using test::slurp;
using Result = test::Invocation;

// The fixture takes the name Invocation here, which is why the outcome of a run goes by Result in
// these tests.
struct Invocation : ::testing::Test, test::ProgramFolder {};

TEST_F(Invocation, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "--version", "-h", "-V"}) {
        Result r = run(option);
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_NE(r.out, "") << option;
        EXPECT_EQ(r.err, "") << option;
    }
    // The content is checked once, on the long form; the two comparisons below then carry it over
    // to the short forms.
    EXPECT_NE(run("--help").out.find("--script FILE"), std::string::npos);
    EXPECT_EQ(run("-h").out, run("--help").out);
    EXPECT_EQ(run("-V").out, run("--version").out);
    // Searching backwards from position 0 can match only at the very start, so this asks for a
    // prefix, not for the text somewhere inside.
    EXPECT_EQ(run("-V").out.rfind("flashcards 3.0.0\n", 0), 0u) << run("-V").out;
    EXPECT_EQ(run("T30 -h").status, 0) << "-h does not start the program";
}

TEST_F(Invocation, BadInvocationsGiveOneLineAndStatus2WithNothingRun) {
    std::string good = file("good.txt", "wait 1\n");
    std::string bad = file("bad.txt", "wait 1\nmove 1 2\nfoo\n");
    struct Case {
        std::string args;
        std::string message;
    };
    // Each message is a fragment to be found in the error output; where only the rejected value is
    // given, the wording around it is left free.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--seed", "--seed needs a value"},
        {"--seed ten --headless --script good.txt", "'ten'"},
        {"--headless", "--headless needs --script"},
        {"--headless --script missing.txt", "missing.txt"},
        {"--headless --script .", "cannot read the script"},
        {"--headless --script bad.txt", "bad.txt: line 3: unknown command 'foo'"},
        {"--headless --script good.txt --clock 25:00:00", "25:00:00"},
        {"--headless --script good.txt --trace no/such/folder/t.jsonl", "no/such/folder/t.jsonl"},
        {"--headless --script good.txt --shots good.txt", "good.txt"},
        {"--headless --script good.txt --audio-out no/such/a.wav", "no/such/a.wav"},
        {"--headless --script good.txt --names fixed-do",
         "--names takes letters, german or solfege"},
    };
    for (const Case& c : cases) {
        auto before = files();
        // Every case gets a trace, so that a run which started would leave lines in it. A case
        // with its own --trace keeps it alone, since a second one could take the place of the path
        // under test.
        bool traced = c.args.find("--trace") != std::string::npos;
        Result r = run(traced ? c.args : c.args + " --trace trace.jsonl");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
        // A trace file that was created but is still empty passes; only content shows that the run
        // began.
        EXPECT_FALSE(fs::exists(fs::path(dir) / "trace.jsonl") &&
                     fs::file_size(fs::path(dir) / "trace.jsonl") > 0)
            << c.args << ": nothing may run";
        // The trace goes before the listings are compared, as it comes from this loop and not from
        // the case.
        fs::remove(fs::path(dir) / "trace.jsonl");
        EXPECT_EQ(files(), before) << c.args;
    }
}

TEST_F(Invocation, AScriptedRunEndsWithStatus0AndItsTraceAndShots) {
    // The two waits add up to the 1.0 seconds at which the end event is expected.
    file("run.txt", "wait 0.5\nshot opening\nwait 0.5\n");
    Result r = run("--headless --script run.txt --trace trace.jsonl --shots pictures --seed 3");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::is_regular_file(fs::path(dir) / "pictures" / "opening.png"));
    auto trace = test::read_json_lines(dir + "/trace.jsonl");
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.front()["event"], "start");
    EXPECT_EQ(trace.front()["seed"], 3);
    EXPECT_EQ(trace.back()["event"], "end");
    EXPECT_DOUBLE_EQ(trace.back()["t"].get<double>(), 1.0);
}

// On Linux /dev/full opens like any file but fails each write for lack of space. So the failure
// shows up only while the output is written, later than with a folder that does not exist.
TEST_F(Invocation, ATraceOrSoundThatCouldNotBeWrittenGivesStatus2) {
    file("run.txt", "wait 0.5\n");
    for (const char* output : {"--trace", "--audio-out"}) {
        Result r = run(std::string("--headless --script run.txt ") + output + " /dev/full");
        EXPECT_EQ(r.status, 2) << output;
        EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << output << ": " << r.err;
    }
}

TEST_F(Invocation, ShotsGoToTheCurrentFolderByDefault) {
    file("run.txt", "shot here\nwait 0.1\n");
    Result r = run("--headless --script run.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(fs::path(dir) / "here.png"));
}

TEST_F(Invocation, AShotThatCannotBeWrittenEndsTheRunWithStatus2AndLeavesNoFile) {
    file("run.txt", "wait 0.2\nshot blocked\nwait 5\nshot later\n");
    // A folder already holds the name the picture needs, so the shot fails even for a user with
    // every permission.
    fs::create_directories(fs::path(dir) / "pictures" / "blocked.png");  // in the way
    Result r = run("--headless --script run.txt --shots pictures --trace trace.jsonl");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("blocked.png"), std::string::npos) << r.err;
    // The listing is compared whole, so a temporary file left behind would fail it just as
    // later.png would.
    EXPECT_EQ(files(), (std::vector<std::string>{"pictures", "pictures/blocked.png", "run.txt",
                                                 "trace.jsonl"}))
        << "no half-written or later picture";
    auto trace = test::read_json_lines(dir + "/trace.jsonl");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["event"], "end");
    // The shot comes at 0.2 seconds and the next command waits 5, so an end before 1.0 means that
    // wait was not carried out.
    EXPECT_LT(trace.back()["t"].get<double>(), 1.0) << "the run stops at the lost shot";
}

TEST_F(Invocation, WithoutADisplayTheWindowedProgramSuggestsHeadless) {
    // Both display variables are removed and SDL is held to X11, so that no window can open even
    // when the tests run on a desktop. The failure comes from the surroundings and not from the
    // command line, hence status 1 below and not 2.
    Result r =
        run("", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vmf
