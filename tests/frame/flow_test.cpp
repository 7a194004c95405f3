/*
 * Tests the dispatcher that runs the screens and the idle timer that sends them to the screen
 * saver. The flow tests fill a table with small screen functions that note their visits, return
 * the next screen or throw, and then compare the path taken. The timer tests move the fake host's
 * clock around the expected end and ask whether the time is up. The clock is read in whole
 * seconds, which decides most of the expected values.
 */
#include "frame/flow.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "frame/idle.h"
#include "support/fake_host.h"

namespace vmf {
namespace {

// The screen functions get nothing but the Program, so they report through these two globals. A
// test must reset them before it runs the screens.
std::vector<ScreenId> visited;
int saver_runs = 0;

ScreenId opening_then_idle(Program& p) {
    visited.push_back(ScreenId::opening);
    if (visited.size() > 3) return ScreenId::end;
    // The first visit records a card screen and the second the range screen, so the two savers
    // lead to different places. The fourth and later entries in visited end the run, or it would
    // go on for ever.
    p.state.current_screen = visited.size() == 1 ? card_shown_screen : note_range_screen;
    throw ScreenSaverDue{};
}
ScreenId record_practice(Program&) {
    visited.push_back(ScreenId::practice_resumed);
    return ScreenId::opening;
}
ScreenId record_range(Program&) {
    visited.push_back(ScreenId::note_range);
    return ScreenId::opening;
}
ScreenId count_saver(Program&) {
    ++saver_runs;
    // The dispatcher does not follow this value after the saver: the expected path goes to the
    // recorded screen instead.
    return ScreenId::opening;
}

TEST(Flow, AfterTheSaverEachScreenIsEnteredAfresh) {
    EXPECT_EQ(screen_after_saver(opening_screen), ScreenId::opening);
    // A shown card or answer is not taken up where it stood; both lead back into the practice
    // through the same entry.
    EXPECT_EQ(screen_after_saver(answer_shown_screen), ScreenId::practice_resumed);
    EXPECT_EQ(screen_after_saver(card_shown_screen), ScreenId::practice_resumed);
    EXPECT_EQ(screen_after_saver(note_range_screen), ScreenId::note_range);
}

TEST(Flow, TheDispatcherRunsTheSaverAndReentersTheRecordedScreen) {
    visited.clear();
    saver_runs = 0;
    testing::FakeHost host;
    Program p(host);
    ScreenTable t;
    t[ScreenId::opening] = opening_then_idle;
    t[ScreenId::practice_resumed] = record_practice;
    t[ScreenId::note_range] = record_range;
    t.screen_saver = count_saver;
    EXPECT_EQ(run_screens(p, t), 0);
    EXPECT_EQ(saver_runs, 2);
    std::vector<ScreenId> expected = {ScreenId::opening, ScreenId::practice_resumed,
                                      ScreenId::opening, ScreenId::note_range, ScreenId::opening};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(p.display.mode(), DisplayMode::text) << "the program ends in the text mode";
}

ScreenId poll_until_closed(Program& p) {
    // Nothing in the loop ends it; the way out is the exception that mouse_poll throws on a close
    // request. run_screens turns that into the result 0.
    for (;;) p.dev.mouse_poll();
}

TEST(Flow, ClosingTheWindowEndsTheProgramCleanly) {
    testing::FakeHost host;
    host.close = true;
    Program p(host);
    ScreenTable t;
    t[ScreenId::opening] = poll_until_closed;
    EXPECT_EQ(run_screens(p, t), 0);
}

TEST(IdleTimer, ExpiresStrictlyAfterTheDelayAlsoAcrossMidnight) {
    testing::FakeHost host;
    Program p(host);
    p.state.idle_delay_seconds = 25;
    host.start_tod = 23 * 3600 + 59 * 60 + 50;
    restart_idle_timer(p);
    // The clock went from 86390 to 15, which is 25 seconds across midnight. That equals the delay
    // and is not yet more than it; one second later it is.
    host.now = 25.5;  // 00:00:15
    EXPECT_FALSE(idle_expired(p));
    host.now = 26.0;  // 00:00:16
    EXPECT_TRUE(idle_expired(p));
}

// The end the waits rest towards is the first moment the timer has expired:
// a whole clock second, however far into its second the clock started.
TEST(IdleTimer, ItsEndIsTheFirstMomentItHasExpired) {
    struct Case {
        double start_tod;
        int delay;
        double waited;  // since the restart, before the end is asked for
    };
    const Case cases[] = {
        {12 * 3600, 25, 0},
        {12 * 3600 + 0.3, 25, 3.9},
        {12 * 3600 + 0.999, 1, 0.5},
        {12 * 3600 + 0.5, 0, 0},
        {86399.7, 25, 0.1},
        {86399.2, 2, 1.5},
        {12 * 3600 + 0.25, 32767, 100},
    };
    for (const Case& c : cases) {
        testing::FakeHost host;
        Program p(host);
        p.state.idle_delay_seconds = c.delay;
        host.start_tod = c.start_tod;
        // A start other than 0 shows that the end is given in the host's time. In the second case
        // the restart falls in clock second 43207, so the timer expires when 43233 begins, at
        // 43233 - 43200.3 = 32.7.
        host.now = 7;
        restart_idle_timer(p);
        host.now += c.waited;
        const double end = idle_timer_end(p);
        EXPECT_GT(end, host.now) << c.start_tod << " " << c.delay;
        // A microsecond on either side is enough to show that the end is neither early nor late.
        host.now = end - 1e-6;
        EXPECT_FALSE(idle_expired(p)) << c.start_tod << " " << c.delay;
        host.now = end + 1e-6;
        EXPECT_TRUE(idle_expired(p)) << c.start_tod << " " << c.delay;
    }
}

// Each pass of an idle wait tells the host it may rest until the timer's end;
// a pass that only input ends, until input comes.
TEST(IdleTimer, APassTellsTheHostHowLongItMayRest) {
    testing::FakeHost host;
    Program p(host);
    p.dev.mouse_reset();
    p.state.idle_delay_seconds = 25;
    host.start_tod = 12 * 3600 + 0.4;
    restart_idle_timer(p);
    host.now = 3.2;
    const double end = idle_timer_end(p);
    idle_step(p, 1);
    poll_mouse_until_input(p);
    poll_mouse(p);
    ASSERT_EQ(host.quiet_hints.size(), 2u) << "a plain poll names no moment";
    // The hint is a moment, not a duration: it does not shrink by the 3.2 seconds already waited.
    EXPECT_DOUBLE_EQ(host.quiet_hints[0], end);
    EXPECT_NEAR(end, 25.6, 1e-9) << "the clock's 12:00:26 begins 25.6 s after the start";
    EXPECT_EQ(host.quiet_hints[1], std::numeric_limits<double>::infinity());
}

TEST(IdleTimer, OnlyTheSumOfTheCoordinatesCounts) {
    testing::FakeHost host;
    Program p(host);
    p.dev.mouse_reset();
    p.state.idle_delay_seconds = 25;
    host.move(100, 100);
    poll_mouse(p);
    restart_idle_timer(p);
    struct Case {
        int x, y, threshold;
        bool restarts;
    };
    // The sum starts at 200 and must change by more than the threshold. Moving to (150, 50) leaves
    // it at 200 and counts as no movement; (105, 100) changes it by exactly 5, which is not
    // enough, while (103, 103) changes it by 6.
    for (Case c : {Case{101, 100, 1, false}, Case{101, 101, 1, true}, Case{150, 50, 1, false},
                   Case{105, 100, 5, false}, Case{103, 103, 5, true}}) {
        host.move(100, 100);
        // Makes (100, 100) the remembered position again, so that each case is measured from there
        // and not from the previous one.
        poll_mouse(p);
        restart_idle_timer(p);
        // Without this gap a restart would store the same second again and could not be told from
        // no restart.
        host.now += 10;
        int32_t since = p.state.idle_since;
        host.move(c.x, c.y);
        idle_step(p, c.threshold);
        EXPECT_EQ(p.state.idle_since != since, c.restarts)
            << c.x << "," << c.y << " threshold " << c.threshold;
    }
}

}  // namespace
}  // namespace vmf
