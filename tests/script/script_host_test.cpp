/*
 * Tests ScriptHost, which plays a parsed script against a clock that sleep() moves. A test starts
 * a host, sleeps to bring script commands due, and then looks at what pump() reports or at the
 * shots kept in memory. Input gathers in the host until a pump collects it, so the order of sleeps
 * and pumps matters. Pictures come from the last present(), which refers to the fixture's own
 * display.
 */
#include "script/script_host.h"

#include <gtest/gtest.h>

#include "display/display.h"

namespace vmf {
namespace {

Script script_of(const char* text) {
    ScriptParse parsed = parse_script(text);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return parsed.script;
}

ScriptHostOptions in_memory() {
    ScriptHostOptions o;
    o.keep_shots = true;
    return o;
}

// A host with a picture shown, as the devices leave it before their first pump.
struct ScriptHostTest : ::testing::Test {
    // Replaces any earlier host, so one test can start several with different options. Presenting
    // at once means a shot has a picture to take.
    void start(const char* text, ScriptHostOptions options = in_memory()) {
        host = std::make_unique<ScriptHost>(script_of(text), options);
        host->present(display, PointerOverlay{});
    }
    // Takes what has gathered since the previous pump; key presses and button presses are reported
    // once, while held buttons are reported for as long as they are down.
    HostInput pump() {
        HostInput input;
        host->pump(input);
        return input;
    }
    Display display;
    std::unique_ptr<ScriptHost> host;
};

TEST_F(ScriptHostTest, TimeMovesOnlyWhileTheProgramSleeps) {
    start("wait 10");
    EXPECT_EQ(host->seconds(), 0.0);
    pump();
    pump();
    EXPECT_EQ(host->seconds(), 0.0);
    host->sleep(0.25);
    EXPECT_DOUBLE_EQ(host->seconds(), 0.25);
    // Adding 0.001 as a double a thousand times would gather rounding error, which is what this
    // loop is there to catch.
    for (int i = 0; i < 1000; ++i) host->sleep(0.001);
    EXPECT_DOUBLE_EQ(host->seconds(), 1.25) << "a thousand 1 ms steps add up exactly";
}

TEST_F(ScriptHostTest, TheStartTimeOfDayComesFromTheOptions) {
    ScriptHostOptions options = in_memory();
    start("wait 1", options);
    EXPECT_EQ(host->start_time_of_day(), 12 * 3600);
    options.start_seconds = 23 * 3600 + 59 * 60 + 59;
    start("wait 1", options);
    EXPECT_EQ(host->start_time_of_day(), 86399);
}

TEST_F(ScriptHostTest, AShotInTheMiddleOfAPauseShowsThePictureAsItIsThen) {
    start("wait 1.05\nshot face\nwait 10");
    host->sleep(0.5);
    display.plot_point({3, 4}, 12);  // drawn before the pause, as a face is
    // The pause covers 0.5 s to 2.5 s and the shot is due at 1.05 s, so it must hold colour 12 and
    // not the 1 plotted later.
    host->sleep(2.0);                // the pause the shot falls into
    display.plot_point({3, 4}, 1);   // drawn after it
    ASSERT_EQ(host->shots().size(), 1u);
    const Shot& shot = host->shots()[0];
    EXPECT_EQ(shot.name, "face");
    EXPECT_DOUBLE_EQ(shot.t, 1.05);
    EXPECT_EQ(shot.picture.pixel(3, 4), 12);
    EXPECT_DOUBLE_EQ(host->seconds(), 2.5) << "the pause still lasts its whole length";
}

TEST_F(ScriptHostTest, CommandsTakeEffectAtTheFirstStepAtOrAfterTheirTime) {
    start("wait 0.0105\nkey a\nwait 1");
    // Ten steps reach 10 ms, short of the 10.5 ms at which the key is due; the eleventh step
    // passes it.
    for (int i = 0; i < 10; ++i) host->sleep(0.001);
    EXPECT_TRUE(pump().keys.empty()) << "at 10 ms";
    host->sleep(0.001);
    EXPECT_EQ(pump().keys, std::vector<std::string>{"a"}) << "at 11 ms";
}

TEST_F(ScriptHostTest, PointerButtonsAndKeysReachThePump) {
    start(
        "move 100 50\npress left\nkey x\nkey Enter\nwait 0.01\nrelease left\nwait 0.01\n"
        "press right\nrelease right\nwait 1");
    HostInput first = pump();
    EXPECT_TRUE(first.moved);
    EXPECT_EQ(first.x, 100);
    EXPECT_EQ(first.y, 50);
    // Buttons are bits: left is 1 and right is 2. The held mask is the state now, the pressed mask
    // the presses since the last pump.
    EXPECT_EQ(first.held, 1u);
    EXPECT_EQ(first.pressed, 1u);
    EXPECT_EQ(first.keys, (std::vector<std::string>{"x", "\r"}));
    HostInput still = pump();
    EXPECT_FALSE(still.moved);
    EXPECT_EQ(still.held, 1u);
    EXPECT_EQ(still.pressed, 0u);
    EXPECT_TRUE(still.keys.empty());
    host->sleep(0.01);
    EXPECT_EQ(pump().held, 0u);
    host->sleep(0.01);
    HostInput quick = pump();
    EXPECT_EQ(quick.held, 0u) << "pressed and released between two pumps";
    EXPECT_EQ(quick.pressed, 2u) << "... is still seen as a press";
}

TEST_F(ScriptHostTest, WarpingMovesTheHostsPointer) {
    start("wait 1\nmove 5 6\nwait 1");
    host->warp_pointer(320, 175);
    HostInput input = pump();
    // A warp changes the reported position without counting as movement; only the script's own
    // move sets the flag.
    EXPECT_FALSE(input.moved);
    EXPECT_EQ(input.x, 320);
    EXPECT_EQ(input.y, 175);
    host->sleep(1);
    input = pump();
    EXPECT_TRUE(input.moved);
    EXPECT_EQ(input.x, 5);
}

TEST_F(ScriptHostTest, TheEndOfTheScriptClosesTheWindowAndCutsThePauseShort) {
    start("wait 2\nkey a");
    EXPECT_FALSE(pump().close_requested);
    // Asks for 60 s, but the script ends at 2 s and the clock stops there.
    host->sleep(60);
    EXPECT_DOUBLE_EQ(host->seconds(), 2.0);
    HostInput input = pump();
    EXPECT_EQ(input.keys, std::vector<std::string>{"a"}) << "the last command still happens";
    EXPECT_TRUE(input.close_requested);
    EXPECT_TRUE(pump().close_requested) << "and it stays closed";
}

TEST_F(ScriptHostTest, QuitClosesAtItsTime) {
    start("wait 0.5\nquit\nwait 100");
    host->sleep(10);
    EXPECT_DOUBLE_EQ(host->seconds(), 0.5);
    EXPECT_TRUE(pump().close_requested);
}

TEST_F(ScriptHostTest, AHeldScriptWaitsForItsStart) {
    ScriptHostOptions options = in_memory();
    options.hold_script = true;
    start("key a\nwait 0.5\nkey b", options);
    // The clock may run while the script is held, yet no command falls due and the script cannot
    // end.
    host->sleep(1);
    HostInput input = pump();
    EXPECT_TRUE(input.keys.empty());
    EXPECT_FALSE(input.close_requested);
    host->start_script();
    EXPECT_EQ(pump().keys, std::vector<std::string>{"a"});
    // Script times count from start_script(), not from the clock's zero: the second key is due 0.5
    // s after it, so 0.4 s is too early and another 0.1 s is enough.
    host->sleep(0.4);
    EXPECT_TRUE(pump().keys.empty());
    host->sleep(0.1);
    input = pump();
    EXPECT_EQ(input.keys, std::vector<std::string>{"b"});
    EXPECT_TRUE(input.close_requested);
}

TEST_F(ScriptHostTest, AShotBeforeAnyPictureShowsTheFirstOne) {
    // Built without start(), so nothing has been presented when the shot falls due; it is kept
    // waiting until the first present().
    host = std::make_unique<ScriptHost>(script_of("shot first\nwait 1"), in_memory());
    host->sleep(0.1);
    EXPECT_TRUE(host->shots().empty());
    display.plot_point({0, 0}, 9);
    host->present(display, PointerOverlay{});
    ASSERT_EQ(host->shots().size(), 1u);
    EXPECT_EQ(host->shots()[0].picture.pixel(0, 0), 9);
}

TEST_F(ScriptHostTest, NoMouse) {
    ScriptHostOptions options = in_memory();
    EXPECT_TRUE(ScriptHost(Script{}, options).has_mouse());
    options.no_mouse = true;
    EXPECT_FALSE(ScriptHost(Script{}, options).has_mouse());
}

}  // namespace
}  // namespace vmf
