#include "saver/screen_saver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame/idle.h"
#include "frame/start_up.h"
#include "support/fake_host.h"

namespace vmf {
namespace {

constexpr uint64_t kSeed = 7;
const std::string kEsc = "\x1b";
// One check of the saver: a poll pass, then a tenth of a tick of pause.
constexpr double kCheckSeconds = 0.001 + kTickSeconds / 10;  // one poll pass and the pause

// A fake host whose input changes at given moments of program time.
class TimedHost : public testing::FakeHost {
public:
    void at(double t, std::function<void(TimedHost&)> act) {
        events_.push_back({t, std::move(act)});
    }
    void pump(HostInput& in) override {
        while (next_ < events_.size() && events_[next_].t <= now) events_[next_++].act(*this);
        FakeHost::pump(in);
    }

private:
    struct Event {
        double t;
        std::function<void(TimedHost&)> act;
    };
    std::vector<Event> events_;
    size_t next_ = 0;
};

struct SaverRun {
    int figures = 0;      // figures drawn before the saver ended
    double ended_at = 0;  // program time
    ScreenId next = ScreenId::count;
};

// How many figures the saver drew: each takes four draws of the generator
// (ramp, x, y, kind).
int figures_drawn(const Random& after) {
    Random probe = after;
    const double v = probe.next();
    Random replay(kSeed);
    for (int draws = 0; draws < 400000; ++draws) {
        if (replay.next() == v) return draws / 4;
    }
    return -1;
}

class ScreenSaver : public ::testing::Test {
protected:
    ScreenSaver() {
        p.dev.mouse_reset();
        host.move(300, 100);
        p.random.seed(kSeed);
        p.state.delay_unit = p.dev.calibrate_delay_unit();
        build_saver_palette(p.state.saver_palette);
        p.state.current_screen = opening_screen;
        start_ = host.now;
    }

    SaverRun run() {
        SaverRun r;
        r.next = run_screen_saver(p);
        r.ended_at = host.now - start_;
        r.figures = figures_drawn(p.random);
        return r;
    }
    // Something at t seconds after the saver started.
    void at(double t, std::function<void(TimedHost&)> act) { host.at(start_ + t, std::move(act)); }

    TimedHost host;
    Program p{host};
    double start_ = 0;
};

TEST_F(ScreenSaver, EscEndsItAndOtherKeysAreConsumedOnePerCheck) {
    host.keys = {"a", std::string("\0H", 2), " ", kEsc, "b"};
    SaverRun r = run();
    EXPECT_EQ(r.figures, 3) << "one figure after each of the three other keys";
    EXPECT_EQ(p.display.mode(), DisplayMode::low256) << "the caller sets the next mode";
    EXPECT_EQ(p.dev.read_key(), "") << "keys typed while it ran are not left for the next screen";
}

TEST_F(ScreenSaver, ItKeepsDrawingUntilThePlayerIsActive) {
    at(0.5, [](TimedHost& h) { h.keys.push_back("\x1b"); });
    SaverRun r = run();
    EXPECT_NEAR(r.figures, 0.5 / kCheckSeconds, 1.0) << "a tenth of a tick between figures";
    EXPECT_GE(r.ended_at, 0.5);
}

TEST_F(ScreenSaver, AButtonHeldAtTheStartEndsItBeforeAnyFigure) {
    host.held = 1;
    at(0.3, [](TimedHost& h) { h.held = 0; });
    SaverRun r = run();
    EXPECT_EQ(r.figures, 0);
    EXPECT_GE(r.ended_at, 0.3) << "the screen comes back once the button is up";
}

// A run of the saver that a button wakes at 0.1 s and that is let go at 0.6 s
// (an Esc at 1 s stops it anyway).
struct ButtonWake {
    int figures;      // drawn before the wake
    double returned;  // when the saver gave the screen back
};

ButtonWake wake_by_button(unsigned held, unsigned pressed) {
    TimedHost h;
    Program q(h);
    q.dev.mouse_reset();
    q.random.seed(kSeed);
    q.state.delay_unit = 1000;
    const double start = h.now;
    h.at(start + 0.1, [=](TimedHost& t) {
        t.held = held;
        t.pressed = pressed;
    });
    h.at(start + 0.6, [](TimedHost& t) { t.held = 0; });
    h.at(start + 1.0, [](TimedHost& t) { t.keys.push_back("\x1b"); });
    run_screen_saver(q);
    return {figures_drawn(q.random), h.now - start};
}

TEST(ScreenSaverButtons, AnyButtonHeldEndsItAndIsWaitedOut) {
    const double figures_by_then = 0.1 / kCheckSeconds;
    for (unsigned held : {1u, 2u, 4u, 3u, 7u}) {
        const ButtonWake w = wake_by_button(held, 0);
        EXPECT_NEAR(w.figures, figures_by_then, 1.0) << held;
        EXPECT_GE(w.returned, 0.6) << held << ": back while the button was still down";
        EXPECT_LT(w.returned, 0.61) << held;
    }
}

// A click pressed and released between two checks: the devices keep the press
// for the next poll, and nothing is left to wait out.
TEST(ScreenSaverButtons, AClickOverBetweenTwoChecksEndsIt) {
    const ButtonWake w = wake_by_button(0, 1);
    EXPECT_NEAR(w.figures, 0.1 / kCheckSeconds, 1.0);
    EXPECT_LT(w.returned, 0.1 + kCheckSeconds + 0.001);
}

// Keys typed after the wake, while the button that woke it is still down,
// are dropped with the rest.
TEST_F(ScreenSaver, KeysTypedWhileTheWakingButtonIsHeldAreDropped) {
    at(0.1, [](TimedHost& h) { h.held = h.pressed = 2; });
    at(0.2, [](TimedHost& h) { h.keys = {"2", "x"}; });
    at(0.3, [](TimedHost& h) { h.held = 0; });
    SaverRun r = run();
    EXPECT_GE(r.ended_at, 0.3);
    EXPECT_EQ(p.dev.read_key(), "");
}

// Moves between two checks: more than 10 units in x or in y ends the saver.
TEST(ScreenSaverMoves, MoreThanTenUnitsInEitherDirectionEnd) {
    struct Case {
        int dx, dy;
        bool ends;
    };
    const Case cases[] = {
        {11, 0, true},   {-11, 0, true},  {0, 11, true},    {0, -11, true},
        {11, 11, true},  {10, 0, false},  {-10, 0, false},  {0, 10, false},
        {0, -10, false}, {10, 10, false}, {-10, 10, false},
    };
    for (const Case& c : cases) {
        TimedHost h;
        Program q(h);
        q.dev.mouse_reset();
        q.state.delay_unit = 1000;
        h.move(300, 100);
        const double start = h.now;
        h.at(start + 0.1, [c](TimedHost& t) { t.move(300 + c.dx, 100 + c.dy); });
        h.at(start + 0.3, [](TimedHost& t) { t.keys.push_back("\x1b"); });
        run_screen_saver(q);
        const double ended = h.now - start;
        if (c.ends) {
            EXPECT_LT(ended, 0.1 + kCheckSeconds + 0.001) << c.dx << "," << c.dy;
        } else {
            EXPECT_GE(ended, 0.3) << c.dx << "," << c.dy;
        }
    }
}

TEST_F(ScreenSaver, ASlowDriftNeverEndsIt) {
    // Ten units at a time, several checks apart: 200 units in all.
    for (int i = 1; i <= 20; ++i) {
        at(0.02 * i, [i](TimedHost& h) { h.move(300 + 10 * i, 100); });
    }
    at(0.5, [](TimedHost& h) { h.keys.push_back("\x1b"); });
    SaverRun r = run();
    EXPECT_GE(r.ended_at, 0.5);
    EXPECT_EQ(p.state.mouse_x, 500);
}

TEST_F(ScreenSaver, LoadsTheEightRamps) {
    host.keys = {kEsc};
    run();
    const auto& pal = p.display.palette();
    EXPECT_EQ(pal[0], (Rgb6{12, 0, 0})) << "colour 0: step 1 of red, not black";
    EXPECT_EQ(pal[31], (Rgb6{62, 0, 0}));
    EXPECT_EQ(pal[32], (Rgb6{12, 0, 12})) << "magenta";
    EXPECT_EQ(pal[64], (Rgb6{0, 0, 12})) << "blue";
    EXPECT_EQ(pal[96], (Rgb6{12, 12, 0})) << "yellow";
    EXPECT_EQ(pal[128], (Rgb6{0, 12, 0})) << "green";
    EXPECT_EQ(pal[160], (Rgb6{0, 12, 12})) << "cyan";
    EXPECT_EQ(pal[224], (Rgb6{12, 12, 12})) << "dark grey of the stems";
    EXPECT_EQ(pal[255], (Rgb6{62, 62, 62}));
}

TEST_F(ScreenSaver, HidesThePointerWhileItRunsAndGivesItBack) {
    p.dev.mouse_show();
    ASSERT_TRUE(p.dev.pointer_visible());
    bool seen_during = true;
    at(0.05, [&seen_during](TimedHost& h) { seen_during = h.last_pointer.visible; });
    at(0.1, [](TimedHost& h) { h.keys.push_back("\x1b"); });
    run();
    EXPECT_FALSE(seen_during);
    EXPECT_TRUE(p.dev.pointer_visible());
}

TEST_F(ScreenSaver, TracesItsStart) {
    const std::string path = ::testing::TempDir() + "saver_trace.jsonl";
    ASSERT_TRUE(p.trace.open(path));
    host.keys = {kEsc};
    run();
    ASSERT_TRUE(p.trace.close());
    std::ifstream in(path);
    std::string line;
    int savers = 0;
    while (std::getline(in, line)) {
        auto event = nlohmann::json::parse(line);
        if (event["event"] == "screen" && event["name"] == "saver") ++savers;
    }
    EXPECT_EQ(savers, 1);
    std::remove(path.c_str());
}

TEST(SaverPause, ATenthOfTheDelayUnitInWholeCounts) {
    struct Case {
        int32_t delay_unit, counts;
    };
    for (Case c : {Case{1000, 100}, Case{1005, 100}, Case{1015, 102}, Case{4, 0}, Case{6, 1},
                   Case{123456, 12346}}) {
        EXPECT_EQ(saver_pause_counts(c.delay_unit), c.counts) << c.delay_unit;
    }
}

}  // namespace
}  // namespace vmf
