// The real program where the machine lets it down: no sound device, no
// display, a disk that fills up under its shots, trace and sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/headless.h"
#include "support/program_folder.h"

namespace vmf {
namespace {

namespace fs = std::filesystem;

using test::slurp;
using Outcome = test::Invocation;

struct FailurePaths : ::testing::Test, test::ProgramFolder {
    FailurePaths() : test::ProgramFolder("flashcards-failure") {}

    // The same with the files the program writes limited to `kib` KiB, as on
    // a disk that is nearly full (writes past the limit fail with EFBIG).
    Outcome on_a_full_disk(int kib, const std::string& args) const {
        return shell("(trap '' XFSZ; ulimit -f " + std::to_string(kib) + "; exec \"$B\" " + args +
                     ")");
    }
};

// A script that plays many cards: a long trace, a sound, pictures.
std::string many_cards(int cards) {
    std::string s = "wait 0.3\nshot opening\nkey Enter\nwait 0.2\n";
    for (int i = 0; i < cards; ++i) s += "click middle 100 100\nkey a\nwait 0.1\nkey a\nwait 0.1\n";
    return s + "shot last\n";
}

TEST_F(FailurePaths, WithoutASoundDeviceTheWindowedProgramRunsSilentlyAndEndsCleanly) {
    // The dummy video driver, asked for by name, gives a window nobody sees;
    // the sound driver does not exist. A desktop's logout (SIGTERM) and a
    // closed terminal (SIGHUP) both end it as a closed window would.
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        const fs::path trace = path("trace.jsonl");
        fs::remove(trace);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
            std::freopen((dir + "/stderr.txt").c_str(), "w", stderr);
            std::freopen("/dev/null", "r", stdin);
            ::execl(FLASHCARDS_BINARY, FLASHCARDS_BINARY, "--seed", "4", "--trace", trace.c_str(),
                    "T1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The trace can be followed while the program waits on the opening
        // screen.
        int status = 0;
        bool ended = false;
        bool seen_running = false;
        for (int i = 0; i < 400 && !ended && !seen_running; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            seen_running = slurp(trace).find("\"name\":\"opening\"}\n") != std::string::npos;
            ended = ::waitpid(child, &status, WNOHANG) == child;
        }
        if (!ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::kill(child, sig);
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        }
        const std::string err = slurp(path("stderr.txt"));
        if (WIFEXITED(status) && WEXITSTATUS(status) == 1 &&
            err.find("no window") != std::string::npos)
            GTEST_SKIP() << "this build has no window host";
        EXPECT_FALSE(ended) << "the program ended by itself: " << err;
        EXPECT_TRUE(seen_running) << "the trace showed nothing while the program ran";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
        EXPECT_EQ(WEXITSTATUS(status), 0) << err;
        EXPECT_EQ(err.find("flashcards:"), std::string::npos) << err;
        auto lines = test::read_json_lines(trace.string());
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front()["event"], "start");
        EXPECT_EQ(lines.back()["event"], "end");
    }
}

TEST_F(FailurePaths, WithNoDisplayAndNoDriverNamedTheProgramSuggestsHeadless) {
    Outcome o = shell(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 \"$B\" --trace t.jsonl");
    if (o.err.find("no window") != std::string::npos)
        GTEST_SKIP() << "this build has no window host";
    EXPECT_EQ(o.status, 1) << "no window, no program (124 means it ran on unseen): " << o.err;
    EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
}

TEST_F(FailurePaths, AnUnwritableTraceStopsTheWindowedProgramBeforeItsWindow) {
    Outcome o = shell("env -u DISPLAY -u WAYLAND_DISPLAY \"$B\" --trace no/such/folder/t.jsonl");
    if (o.err.find("no window") != std::string::npos)
        GTEST_SKIP() << "this build has no window host";
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find("no/such/folder/t.jsonl"), std::string::npos) << o.err;
}

TEST_F(FailurePaths, ATraceCutShortByAFullDiskIsReportedAndDoesNotEndAsWhole) {
    file("run.txt", many_cards(200));
    Outcome o = on_a_full_disk(8, "--headless --script run.txt --seed 2 --trace trace.jsonl");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("trace.jsonl"), std::string::npos) << o.err;
    const std::string text = slurp(path("trace.jsonl"));
    EXPECT_LE(text.size(), 8u * 1024);
    EXPECT_EQ(text.find("\"event\":\"end\""), std::string::npos)
        << "a cut trace must not carry the end line";
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the trace ends on a whole line";
}

TEST_F(FailurePaths, PicturesThatDoNotFitAreNotLeftBehind) {
    // The opening screen's picture is a few KiB; a 1 KiB limit refuses it.
    file("run.txt", many_cards(2));
    Outcome o = on_a_full_disk(1, "--headless --script run.txt --seed 2 --shots pictures");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("opening.png"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(path("pictures/opening.png"))) << "no half-written picture";
    EXPECT_FALSE(fs::exists(path("pictures/last.png"))) << "the run stops at the lost shot";
}

TEST_F(FailurePaths, ASoundFileThatDoesNotFitIsRemoved) {
    file("run.txt", many_cards(20));
    Outcome o = on_a_full_disk(16, "--headless --script run.txt --seed 2 --audio-out sound.wav");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("sound.wav"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(path("sound.wav"))) << "a cut-off sound would pass for a short one";
}

TEST_F(FailurePaths, TheSameRunWithRoomToSpareSucceeds) {
    // The limits above are what made the runs fail, not the runs themselves.
    file("run.txt", many_cards(20));
    Outcome o = on_a_full_disk(64 * 1024,
                               "--headless --script run.txt --seed 2 --trace trace.jsonl "
                               "--shots pictures --audio-out sound.wav");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(path("pictures/last.png")));
    EXPECT_GT(fs::file_size(path("sound.wav")), 44u);
}

}  // namespace
}  // namespace vmf
