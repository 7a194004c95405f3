// The real program stopped from outside while it writes a trace, shots and a
// sound: by the signals a terminal, a desktop or a user sends, the run ends
// as its quit would; by SIGKILL, what is on the disk is still whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "support/headless.h"
#include "support/program_folder.h"
#include "support/wav_file.h"

namespace vmf {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Cards with a shot each: a run that keeps writing all three outputs for a
// few seconds.
std::string busy_script(int cards) {
    std::string s = "wait 0.3\nshot opening\nkey Enter\nwait 0.2\n";
    for (int i = 0; i < cards; ++i) {
        s += "click middle 100 100\nkey a\nwait 0.1\nshot card" + std::to_string(i) +
             "\nkey a\nwait 0.1\n";
    }
    return s;
}

const std::vector<std::string> kBusyRun = {"--headless", "--script",    "run.txt",     "--seed",
                                           "5",          "--trace",     "trace.jsonl", "--shots",
                                           "pictures",   "--audio-out", "sound.wav"};

struct InterruptedRuns : ::testing::Test, test::ProgramFolder {
    InterruptedRuns() : test::ProgramFolder("flashcards-interrupted") {}

    // Starts the program in the folder; standard error goes to stderr.txt.
    pid_t start(const std::vector<std::string>& args) const {
        pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(126);
            std::freopen("stderr.txt", "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "r", stdin);
            std::vector<char*> argv{const_cast<char*>(FLASHCARDS_BINARY)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(FLASHCARDS_BINARY, argv.data());
            ::_exit(127);
        }
        return child;
    }

    // Waits for the child (up to 20 s, then kills it); its wait status.
    static int finish(pid_t child) {
        int status = 0;
        for (int i = 0; i < 2000; ++i) {
            if (::waitpid(child, &status, WNOHANG) == child) return status;
            std::this_thread::sleep_for(10ms);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "the program did not end";
        return status;
    }

    // Every line of the trace whole and a JSON object; the events in order.
    // The events of a trace. A killed run (`killed`) may end on part of a
    // line only where the kernel stopped its write: a killed process's write
    // is cut between two pages of the file, never inside one, so the part
    // ends exactly at a page's end.
    std::vector<std::string> trace_events(const std::string& name, bool killed = false) const {
        std::string text = test::slurp(path(name));
        if (killed && !text.empty() && text.back() != '\n') {
            EXPECT_EQ(text.size() % size_t(::sysconf(_SC_PAGESIZE)), 0u)
                << "half a line at the end, not at a page's end";
            text.erase(text.rfind('\n') + 1);
        }
        EXPECT_TRUE(text.empty() || text.back() == '\n') << "half a line at the end";
        std::vector<std::string> events;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            auto json = nlohmann::json::parse(line, nullptr, false);
            EXPECT_TRUE(json.is_object()) << "not a whole line: " << line;
            if (json.is_object()) events.push_back(json.value("event", ""));
        }
        return events;
    }

    // Every NAME.png in the folder is a whole PNG (ends with its IEND chunk).
    void expect_whole_pictures(const std::string& folder) const {
        if (!fs::exists(path(folder))) return;
        for (const auto& e : fs::directory_iterator(path(folder))) {
            const std::string name = e.path().filename().string();
            if (name.front() == '.' || !name.ends_with(".png")) continue;
            const std::string bytes = test::slurp(e.path());
            ASSERT_GE(bytes.size(), 20u) << name;
            EXPECT_EQ(bytes.substr(1, 3), "PNG") << name;
            EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND") << name << " is cut short";
        }
    }

    // Waits (up to 20 s) until the trace shows the event: the run is well on.
    void wait_for(const std::string& event) const {
        for (int i = 0; i < 2000; ++i) {
            const std::string text = test::slurp(path("trace.jsonl"));
            if (text.find("\"event\":\"" + event + "\"") != std::string::npos) return;
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "no " << event << " event in the trace";
    }

    // A busy run (trace, shots and sound) on fresh files, sent `sig` at a
    // random moment after its first card; its exit status.
    int interrupt_busy_run(int sig, std::mt19937& random) const {
        fs::remove_all(path("pictures"));
        fs::remove(path("trace.jsonl"));
        const auto after = std::chrono::milliseconds(random() % 500);
        pid_t child = start(kBusyRun);
        wait_for("card");
        std::this_thread::sleep_for(after);
        ::kill(child, sig);
        return finish(child);
    }

    std::vector<std::string> temporary_pictures(const std::string& folder) const {
        std::vector<std::string> left;
        if (!fs::exists(path(folder))) return left;
        for (const auto& e : fs::directory_iterator(path(folder))) {
            const std::string name = e.path().filename().string();
            if (name.find(".partial-") != std::string::npos) left.push_back(name);
        }
        return left;
    }
};

TEST_F(InterruptedRuns, StopSignalsEndTheRunAsItsQuitWouldWithEveryFileComplete) {
    file("run.txt", busy_script(3000));
    std::mt19937 random(20261221);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(std::string(strsignal(sig)) + ", round " + std::to_string(round));
            int status = interrupt_busy_run(sig, random);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
            EXPECT_EQ(WEXITSTATUS(status), 0) << test::slurp(path("stderr.txt"));
            EXPECT_EQ(test::slurp(path("stderr.txt")), "");

            auto events = trace_events("trace.jsonl");
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.front(), "start");
            EXPECT_EQ(events.back(), "end");

            test::WavFile wav = test::read_wav_file(path("sound.wav").string());
            ASSERT_TRUE(wav.has_fmt && wav.has_data) << "the sound file is not readable";
            EXPECT_GT(wav.data_size, 0u);
            EXPECT_EQ(wav.data_offset + wav.data_size, wav.file_size)
                << "the header does not match the sound on the disk";
            EXPECT_EQ(uint64_t(wav.riff_size) + 8, wav.file_size);

            EXPECT_EQ(temporary_pictures("pictures"), std::vector<std::string>{});
            expect_whole_pictures("pictures");
            EXPECT_TRUE(fs::exists(path("pictures/opening.png")));
        }
    }
}

TEST_F(InterruptedRuns, AKilledRunLeavesWholeLinesAPlayableSoundAndNoHalfPicture) {
    file("run.txt", busy_script(3000));
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int status = interrupt_busy_run(SIGKILL, random);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill";

        auto events = trace_events("trace.jsonl", true);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), "start");

        // Up to its last header update the sound is there; what came after
        // (less than one block of samples) is not counted.
        test::WavFile wav = test::read_wav_file(path("sound.wav").string());
        ASSERT_TRUE(wav.has_fmt && wav.has_data) << "the sound file is not readable";
        EXPECT_GT(wav.data_size, 0u) << "the header never caught up with the sound";
        EXPECT_LE(wav.data_offset + wav.data_size, wav.file_size);
        EXPECT_LE(wav.file_size - (wav.data_offset + wav.data_size), 2u * 8192);
        EXPECT_EQ(uint64_t(wav.riff_size) + 8, wav.data_offset + wav.data_size);

        expect_whole_pictures("pictures");
    }
}

TEST_F(InterruptedRuns, ARunningTraceCanBeFollowed) {
    // An hour and more of program time on the opening screen: the program
    // keeps running while the test reads what it has written so far.
    file("long.txt", "wait 0.5\nmove 100 100\nwait 100000\n");
    pid_t child = start({"--headless", "--script", "long.txt", "--trace", "trace.jsonl"});
    std::vector<std::string> events;
    for (int i = 0; i < 500 && events.size() < 3; ++i) {
        std::this_thread::sleep_for(10ms);
        events = trace_events("trace.jsonl");
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the run should still be going";
    ASSERT_GE(events.size(), 3u) << "nothing to follow while the program runs";
    EXPECT_EQ(events[0], "start");
    EXPECT_NE(std::find(events.begin(), events.end(), "screen"), events.end());
    ::kill(child, SIGTERM);
    status = finish(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(trace_events("trace.jsonl").back(), "end");
}

TEST_F(InterruptedRuns, ASignalIgnoredAtTheStartStaysIgnored) {
    // nohup: a hung-up terminal does not end the run.
    file("run.txt", busy_script(200));
    test::Invocation o = shell(
        "trap '' HUP; \"$B\" --headless --script run.txt --trace trace.jsonl & "
        "p=$!; sleep 0.05; kill -HUP $p; wait $p");
    EXPECT_EQ(o.status, 0) << o.err;
    auto events = trace_events("trace.jsonl");
    size_t cards = std::count(events.begin(), events.end(), "card");
    EXPECT_GE(cards, 200u) << "the run went on to the end of its script";
}

}  // namespace
}  // namespace vmf
