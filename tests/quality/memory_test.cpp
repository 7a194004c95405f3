// Hours of use leave memory and stack flat: many screen-saver cycles, cards
// and help pages use no more peak memory than a few of each.
//
// The peak (VmHWM) cannot be lowered, so one child process runs the small
// workload and then the big one, and compares its peak after each. Both
// scripts are parsed before either runs, so the script's own size does not
// count. Under AddressSanitizer freed memory is held back on purpose, so the
// test is skipped there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/run_program.h"
#include "support/headless.h"

#if defined(__SANITIZE_ADDRESS__)
#define FLASHCARDS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLASHCARDS_UNDER_ASAN 1
#endif
#endif

namespace vmf::test {
namespace {

// Opening screen, main help page, note range screen, its two help pages, the
// screen saver and practice cards, each `count` times. The program starts on
// the opening screen with a screen saver delay of 1 second.
std::string workload(int count) {
    std::ostringstream s;
    s << "wait 0.3\n";
    for (int i = 0; i < count; ++i) {
        s << "click left 280 325\nwait 0.1\nkey x\nwait 0.1\n";  // HELP and back
    }
    for (int i = 0; i < count; ++i) {
        s << "click left 345 270\nwait 0.1\n"      // SELECT NOTE RANGE
             "click left 90 188\nwait 0.1\n"       // its HELP
             "key x\nwait 0.1\nkey x\nwait 0.1\n"  // both pages
             "click left 540 188\nwait 0.1\n";     // RETURN
    }
    for (int i = 0; i < count; ++i) {
        // Still long enough for the saver, then a move wakes it.
        s << "wait 2.5\nmove " << (i % 2 ? 300 : 200) << " 200\nwait 0.1\n";
    }
    s << "key Enter\nwait 0.1\n";
    for (int i = 0; i < count; ++i) s << "key a\nwait 0.05\nkey a\nwait 0.05\n";
    return s.str();
}

long status_kib(const char* field) {
    std::ifstream in("/proc/self/status");
    long value = -1;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) {
            std::istringstream(line.substr(std::string(field).size() + 1)) >> value;
        }
    }
    return value;
}

struct Use {
    long peak_kib = 0;   // VmHWM after the workload
    long stack_kib = 0;  // VmStk: the main stack's size, which never shrinks
    std::map<std::string, int> screens;
    int cards = 0;
};

Use run_workload(TestProgram& t) {
    t.run_until_closed([](Program& p) { run_screens(p, program_screens()); });
    Use use;
    use.peak_kib = status_kib("VmHWM:");
    use.stack_kib = status_kib("VmStk:");
    for (const auto& line : t.trace("screen")) ++use.screens[line.value("name", "")];
    use.cards = static_cast<int>(t.trace("card").size());
    return use;
}

std::string describe(const Use& u) {
    std::ostringstream s;
    s << u.peak_kib << ' ' << u.stack_kib << ' ' << u.cards;
    for (const auto& [name, n] : u.screens) s << ' ' << name << ' ' << n;
    return s.str();
}

Use parse_use(const std::string& line) {
    std::istringstream in(line);
    Use u;
    in >> u.peak_kib >> u.stack_kib >> u.cards;
    std::string name;
    int n;
    while (in >> name >> n) u.screens[name] = n;
    return u;
}

TEST(MemoryFlatness, ManyCyclesUseNoMorePeakMemoryThanAFew) {
#ifdef FLASHCARDS_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    constexpr int kFew = 10;
    constexpr int kSaverCycles = 500, kCards = 2000, kHelpVisits = 500;
    static_assert(kSaverCycles == kHelpVisits);

    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_ends[0]);
        std::string report;
        {
            TestProgram few(workload(kFew), {.seed = 5, .command_tail = "T1"});
            std::string big_script = workload(kSaverCycles);
            // More cards than saver cycles: append the rest of the cards.
            for (int i = kSaverCycles; i < kCards; ++i)
                big_script += "key a\nwait 0.05\nkey a\nwait 0.05\n";
            TestProgram many(big_script, {.seed = 5, .command_tail = "T1"});
            Use small = run_workload(few);
            Use big = run_workload(many);
            report = describe(small) + "\n" + describe(big) + "\n";
        }
        (void)!::write(pipe_ends[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    ::close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << report;

    std::istringstream lines(report);
    std::string small_line, big_line;
    ASSERT_TRUE(std::getline(lines, small_line) && std::getline(lines, big_line)) << report;
    const Use small = parse_use(small_line), big = parse_use(big_line);

    // The workloads did what they claim.
    // Each answered card brings the next one, so one card more is drawn.
    EXPECT_EQ(small.cards, kFew + 1);
    EXPECT_EQ(big.cards, kCards + 1);
    EXPECT_EQ(small.screens.at("saver"), kFew);
    EXPECT_EQ(big.screens.at("saver"), kSaverCycles);
    EXPECT_EQ(small.screens.at("main_help"), kFew);
    EXPECT_EQ(big.screens.at("main_help"), kHelpVisits);
    EXPECT_EQ(big.screens.at("range_help"), 2 * kHelpVisits);  // both pages each time
    // The note range screen is drawn again after its help pages.
    EXPECT_EQ(big.screens.at("note_range"), 2 * kHelpVisits);

    EXPECT_LE(big.peak_kib - small.peak_kib, 1024)
        << "peak memory after " << kFew << " of each: " << small.peak_kib << " KiB, after "
        << kSaverCycles << " saver cycles, " << kCards << " cards and " << kHelpVisits
        << " help visits: " << big.peak_kib << " KiB";
    EXPECT_LE(big.stack_kib - small.stack_kib, 64)
        << "stack " << small.stack_kib << " KiB, then " << big.stack_kib << " KiB";
    RecordProperty("peak_kib_few", static_cast<int>(small.peak_kib));
    RecordProperty("peak_kib_many", static_cast<int>(big.peak_kib));
}

}  // namespace
}  // namespace vmf::test
