/*
 * Drives Devices against a fake host whose clock, keys, mouse, notes and ports are plain fields
 * that the tests set. A test prepares the host, makes a device call and then looks at the result,
 * at what the host recorded or at how far its clock moved. Time passes only in the fake, so the
 * waits can be measured closely. Input seen during one call may be kept for a later one, and
 * several tests depend on that order.
 */
#include "frame/devices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "display/display.h"
#include "frame/trace.h"
#include "support/fake_host.h"

namespace vmf {
namespace {

using testing::FakeHost;

struct DevicesTest : ::testing::Test {
    FakeHost host;
    Display display;
    Trace trace;
    // Must stay the last member: it is built from the three others, and members are initialised in
    // the order of their declaration.
    Devices dev{host, display, trace};
};

TEST_F(DevicesTest, ToneDividesTheTimerRateAndSkipsLowFrequencies) {
    struct Case {
        uint16_t hz;
        unsigned divisor;  // 0: no sound at all
    };
    // The expected divisors are 1190000 / hz rounded down: 2704 for 440 and 32162 for 37. The
    // sound is then 1193182 / divisor, so 440 is heard as about 441.3 Hz.
    for (Case c : {Case{440, 2704}, Case{37, 32162}, Case{36, 0}, Case{0, 0}}) {
        // The host is shared by all cases, so the sounds of the previous one have to go first.
        host.speaker.clear();
        double before = host.now;
        dev.play_tone({c.hz, 2});
        if (c.divisor == 0) {
            EXPECT_TRUE(host.speaker.empty()) << c.hz;
            EXPECT_EQ(host.now, before) << "a skipped tone must not wait";
        } else {
            ASSERT_EQ(host.speaker.size(), 2u) << c.hz;
            EXPECT_DOUBLE_EQ(host.speaker[0].hz, 1193182.0 / c.divisor);
            EXPECT_EQ(host.speaker[1].hz, 0) << "the speaker is off afterwards";
            double length = host.speaker[1].t - host.speaker[0].t;
            // The length is counted in tick edges, and the first edge may come at once; two ticks
            // therefore last more than one and at most two.
            EXPECT_GT(length, 1 * kTickSeconds - 1e-6);
            EXPECT_LE(length, 2 * kTickSeconds + 1e-6);
        }
    }
}

TEST_F(DevicesTest, WaitTicksOfZeroOrLessReturnsAtOnce) {
    // The last value is the lowest 16-bit number; a loop counting down to zero from it would run
    // on.
    for (int n : {0, -1, -32768}) {
        double before = host.now;
        dev.wait_ticks(n);
        EXPECT_EQ(host.now, before) << n;
    }
}

TEST_F(DevicesTest, WaitTicksEndsAtTheNthTickEdge) {
    host.now = 0.5 * kTickSeconds;  // half-way through a tick
    dev.wait_ticks(3);
    double ticks = (host.start_tod + host.now) / kTickSeconds;
    // The fraction must be just above 0. Returning slightly before the edge would give about 0.99
    // and fail.
    EXPECT_NEAR(ticks - std::floor(ticks), 0.0, 0.01);
    EXPECT_GT(host.now, 2 * kTickSeconds);
    EXPECT_LE(host.now, 3 * kTickSeconds + 1e-3);
}

TEST_F(DevicesTest, ClockSecondsReadsTheTimeOfDay) {
    struct Case {
        double tod;
        int32_t seconds;
    };
    // Fractions are dropped, so 23:59:59.9 is still 86399, and a time past midnight starts again:
    // 86405 gives 5.
    for (Case c : {Case{0, 0}, Case{23 * 3600 + 59 * 60 + 59.9, 86399},
                   Case{12 * 3600 + 34 * 60 + 56, 45296}, Case{86400 + 5, 5}}) {
        host.start_tod = c.tod;
        EXPECT_EQ(dev.clock_seconds(), c.seconds) << c.tod;
    }
}

TEST_F(DevicesTest, WithoutAMouseEveryMouseOperationDoesNothing) {
    host.mouse = false;
    // The host still has a position and a held button, so the zeros below show that Devices does
    // not pass them on.
    host.move(300, 100);
    host.held = 1;
    EXPECT_EQ(dev.mouse_reset(), 0);
    dev.mouse_show();
    dev.mouse_move_to(10, 10);
    dev.mouse_set_shape(0, 0, std::string(64, '\0'));
    MousePoll m = dev.mouse_poll();
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.y, 0);
    EXPECT_EQ(m.buttons, 0);
    EXPECT_FALSE(dev.pointer_visible());
    EXPECT_TRUE(host.warps.empty());
}

TEST_F(DevicesTest, ShowAndHideCount) {
    ASSERT_EQ(dev.mouse_reset(), -1);
    EXPECT_FALSE(dev.pointer_visible()) << "a reset hides the pointer";
    dev.mouse_show();
    EXPECT_TRUE(dev.pointer_visible());
    // Acts like a counter that is visible at 0 and never rises above it: this show stays at 0, the
    // two hides lead to -2, and one show gives -1, still hidden.
    dev.mouse_show();  // never above visible
    dev.mouse_hide();
    EXPECT_FALSE(dev.pointer_visible());
    dev.mouse_hide();
    dev.mouse_show();
    EXPECT_FALSE(dev.pointer_visible()) << "two hides need two shows";
    dev.mouse_show();
    EXPECT_TRUE(dev.pointer_visible());
}

TEST_F(DevicesTest, LimitToCellsConfinesThePointer) {
    dev.mouse_reset();  // 640 x 350 mode, 80 columns
    // The order is top row, left column, bottom row, right column. A limit is the cell's upper
    // left corner: x (3 - 1) * 8 = 16 to (78 - 1) * 8 = 616, y (2 - 1) * 8 = 8 to (41 - 1) * 8 =
    // 320.
    dev.mouse_limit_to_cells(2, 3, 41, 78);
    host.move(0, 0);
    MousePoll m = dev.mouse_poll();
    EXPECT_EQ(m.x, 16);
    EXPECT_EQ(m.y, 8);
    host.move(639, 349);
    m = dev.mouse_poll();
    EXPECT_EQ(m.x, 616);
    EXPECT_EQ(m.y, 320);
}

TEST_F(DevicesTest, FortyColumnCellsAreSixteenUnitsWide) {
    display.set_display_mode(DisplayMode::low16);
    dev.mouse_reset();
    dev.mouse_limit_to_cells(1, 2, 3, 4);
    host.move(639, 199);
    MousePoll m = dev.mouse_poll();
    // Mouse x runs to 639 in this mode too, so column 4 lies at (4 - 1) * 16 = 48; rows stay 8
    // units high.
    EXPECT_EQ(m.x, 48);
    EXPECT_EQ(m.y, 16);
}

TEST_F(DevicesTest, PressAndReleaseBetweenTwoPollsIsSeen) {
    dev.mouse_reset();
    host.pressed = 2;  // went down and came up again before the poll
    host.held = 0;
    // A press is reported once, even with the button up again, and that poll uses it up.
    EXPECT_EQ(dev.mouse_poll().buttons, 2);
    EXPECT_EQ(dev.mouse_poll().buttons, 0);
}

TEST_F(DevicesTest, APressSeenWhileReadingKeysCountsForTheNextPoll) {
    dev.mouse_reset();
    host.pressed = 1;
    // Reading keys takes the press from the host, so Devices must keep it or the click would be
    // lost.
    EXPECT_EQ(dev.read_key(), "");
    EXPECT_EQ(dev.mouse_poll().buttons, 1);
    EXPECT_EQ(dev.mouse_poll().buttons, 0);
}

TEST_F(DevicesTest, ShapeBlockSetsTheMasks) {
    dev.mouse_reset();
    // The first 32 bytes are the screen mask and the next 32 the pointer mask, two bytes a row. FE
    // FF therefore reads as 0xFFFE.
    std::string block(64, char(255));
    block[32] = char(0xFE);  // first pointer row: low byte first
    block[33] = char(0xFF);
    dev.mouse_set_shape(0, 0, block);
    EXPECT_EQ(dev.pointer().pointer_mask[0], 0xFFFE);
    EXPECT_EQ(dev.pointer().screen_mask[0], 0xFFFF);
    dev.mouse_set_shape(0, 0, std::string(63, '\0'));  // too short: refused
    EXPECT_EQ(dev.pointer().pointer_mask[0], 0xFFFE);
}

TEST_F(DevicesTest, KeysAreReadOneAtATimeAndFlushed) {
    // The second key has two characters, the first of them zero. The explicit length is needed
    // because a plain literal would end at that zero.
    host.keys = {"a", std::string("\0H", 2), "\r"};
    EXPECT_EQ(dev.read_key(), "a");
    EXPECT_EQ(dev.read_key(), std::string("\0H", 2));
    host.keys = {"x"};
    dev.flush_keys();
    EXPECT_EQ(dev.read_key(), "");
}

TEST_F(DevicesTest, NotesStruckWithin80MsOfAKeysFirstNoteAreThatKey) {
    struct Case {
        const char* what;
        std::vector<double> at;  // ms
        std::vector<int> keys;   // the notes read: each key's first
    };
    // In the fourth case the note at 50 belongs to the first key, the one at 100 starts a new key,
    // and the one at 150 is only 50 ms after that. Measured from the last note, all four would be
    // one key.
    const Case cases[] = {
        {"a chord, 8 ms apart", {0, 8, 16}, {0}},
        {"a slow hand's chord", {0, 40, 79}, {0}},
        {"two keys, 81 ms apart", {0, 81}, {0, 1}},
        {"measured from the key's first note, not the last", {0, 50, 100, 150}, {0, 2}},
        {"at the same moment", {0, 0, 0}, {0}},
    };
    double start = 10;
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.at.size(); ++i)
            host.notes.push_back({int(i), start + c.at[i] / 1000});
        dev.sleep(0.001);
        std::vector<int> read;
        while (auto note = dev.read_midi_note()) read.push_back(*note);
        EXPECT_EQ(read, c.keys) << c.what;
        // A second between the cases keeps the notes of one out of the previous case's 80 ms.
        start += 1;
    }
}

TEST_F(DevicesTest, PortsFoundAndLostAreTracedAfterTheStartLine) {
    const std::string path = ::testing::TempDir() + "/devices_midi_ports.jsonl";
    ASSERT_TRUE(trace.open(path));
    host.ports.push_back({"keys:in", true});
    dev.sleep(0.001);  // during the start-up: held
    trace.emit("start");
    // Releases the port found earlier and lets later changes be traced directly. Called after the
    // start line, it keeps that line first in the trace.
    dev.trace_midi_ports();
    host.ports.push_back({"keys:in", false});
    host.ports.push_back({"piano:out", true});
    dev.sleep(0.001);
    // Closed before it is read, so that all lines have reached the file.
    ASSERT_TRUE(trace.close());
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        auto json = nlohmann::json::parse(line);
        lines.push_back(json["event"].get<std::string>() +
                        (json.contains("port") ? " " + json["port"].get<std::string>() + " " +
                                                     json["state"].get<std::string>()
                                               : ""));
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"start", "midi_input keys:in found",
                                        "midi_input keys:in lost", "midi_input piano:out found"}));
    std::remove(path.c_str());
}

TEST_F(DevicesTest, ACloseRequestEndsTheProgramAtTheNextDeviceCall) {
    host.close = true;
    EXPECT_THROW(dev.mouse_poll(), ProgramClosed);
    EXPECT_THROW(dev.wait_ticks(1), ProgramClosed);
}

TEST_F(DevicesTest, PauseUnitsLastAboutOneTickEach) {
    double before = host.now;
    dev.pause_units(3, 1000);
    EXPECT_NEAR(host.now - before, 3 * kTickSeconds, 1e-3);
}

}  // namespace
}  // namespace vmf
