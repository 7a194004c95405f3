/*
 * These tests feed made-up window events to a WindowInput and check what it gathers for the
 * program: key strings, mouse buttons, the pointer's place and a request to close. What the window
 * itself must do, such as toggling full screen or showing the system cursor, comes back from each
 * take call instead. Pointer warps are announced through warped, and later mouse events are
 * matched against them by place and time. The last test checks the size a window opens at.
 */
#include "host/input_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vmf {
namespace {

using Kind = WindowEvent::Kind;

// A 1280 x 960 window: the picture fills it, two window pixels per mouse unit
// across; 350 lines down (high resolution).
const Viewport kView{0, 0, 1280, 960};
// Vertical mouse units over the picture's height: window row 541 of 960 becomes 541 x 350 / 960 =
// 197.
constexpr int kLines = 350;

WindowEvent key(WindowKey k, KeyModifiers m = {}, bool repeat = false) {
    WindowEvent e;
    e.kind = Kind::key_down;
    e.key = k;
    e.modifiers = m;
    e.repeat = repeat;
    return e;
}

WindowEvent text(std::string t, KeyModifiers m = {}) {
    WindowEvent e;
    e.kind = Kind::text;
    e.text = std::move(t);
    e.modifiers = m;
    return e;
}

// Builds the mouse events. The time matters only where warps are waiting for an answer, and the
// button only for presses and releases.
WindowEvent at(Kind kind, int x, int y, uint32_t ms = 0, WindowButton b = WindowButton::other) {
    WindowEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.ms = ms;
    e.button = b;
    return e;
}

// Starts from a new WindowInput on each call, so no held state passes from one case to the next.
std::vector<std::string> typed(const std::vector<WindowEvent>& events) {
    WindowInput in;
    for (const auto& e : events) in.take(e, kView, kLines);
    return in.gathered().keys;
}

// The order matches the fields of KeyModifiers: shift, ctrl, alt, gui, caps, num. The tables below
// pass 0 and 1 in that order.
KeyModifiers with(bool shift, bool ctrl, bool alt, bool gui, bool caps, bool num) {
    return {shift, ctrl, alt, gui, caps, num};
}

TEST(WindowInput, KeysReachTheProgramAsAPcKeyboardGivesThem) {
    // The length is given because these strings begin with a zero byte, which would otherwise end
    // them at once and leave them empty.
    const std::string up("\0H", 2), down("\0P", 2), left("\0K", 2), right("\0M", 2);
    struct Case {
        const char* name;
        WindowEvent event;
        std::vector<std::string> keys;
    };
    const KeyModifiers none{};
    const KeyModifiers num = with(false, false, false, false, false, true);
    const Case cases[] = {
        {"Enter", key(WindowKey::enter), {"\r"}},
        {"keypad Enter", key(WindowKey::keypad_enter), {"\r"}},
        {"Esc", key(WindowKey::escape), {"\x1b"}},
        {"Tab", key(WindowKey::tab), {"\t"}},
        {"Backspace", key(WindowKey::backspace), {"\b"}},
        {"Up", key(WindowKey::up), {up}},
        {"Down", key(WindowKey::down), {down}},
        {"Left", key(WindowKey::left), {left}},
        {"Right", key(WindowKey::right), {right}},
        {"keypad 8, Num Lock off", key(WindowKey::keypad_8, none), {up}},
        {"keypad 2, Num Lock off", key(WindowKey::keypad_2, none), {down}},
        {"keypad 4, Num Lock off", key(WindowKey::keypad_4, none), {left}},
        {"keypad 6, Num Lock off", key(WindowKey::keypad_6, none), {right}},
        // With Num Lock on the digit arrives as text, not as a second key.
        {"keypad 2, Num Lock on", key(WindowKey::keypad_2, num), {}},
        {"arrow with Num Lock on", key(WindowKey::down, num), {down}},
        {"a key with no code of its own", key(WindowKey::other), {}},
        {"Ctrl+Enter is the window's", key(WindowKey::enter, with(0, 1, 0, 0, 0, 0)), {}},
        {"Super+Down is the desktop's", key(WindowKey::down, with(0, 0, 0, 1, 0, 0)), {}},
        {"Shift+Enter is Enter", key(WindowKey::enter, with(1, 0, 0, 0, 0, 0)), {"\r"}},
        {"F11", key(WindowKey::f11), {}},
        {"Alt+Enter", key(WindowKey::enter, with(0, 0, 1, 0, 0, 0)), {}},
        {"Alt+keypad Enter", key(WindowKey::keypad_enter, with(0, 0, 1, 0, 0, 0)), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(typed({c.event}), c.keys) << c.name;
}

TEST(WindowInput, TextKeepsPlainAsciiAndUndoesCapsLock) {
    struct Case {
        const char* name;
        WindowEvent event;
        std::vector<std::string> keys;
    };
    // Caps Lock is undone by swapping the case of letters, so with it on "X" becomes "x" and "x"
    // becomes "X". Digits and signs have no case and pass unchanged.
    const KeyModifiers caps = with(false, false, false, false, true, false);
    const Case cases[] = {
        {"letters and digits", text("h3 "), {"h", "3", " "}},
        {"Shift's capitals", text("H"), {"H"}},
        // The program turns Caps Lock off: letters come as Shift alone makes them.
        {"Caps Lock on: small letter", text("X", caps), {"x"}},
        {"Caps Lock on: with Shift", text("x", caps), {"X"}},
        {"Caps Lock leaves digits and signs", text("2#", caps), {"2", "#"}},
        {"accented letters never reach it", text("\xc3\xa9q"), {"q"}},
        {"Ctrl's text is the window's", text("c", with(0, 1, 0, 0, 0, 0)), {}},
        {"Alt's text is the window's", text("x", with(0, 0, 1, 0, 0, 0)), {}},
        {"AltGr-free signs", text("~"), {"~"}},
    };
    for (const Case& c : cases) EXPECT_EQ(typed({c.event}), c.keys) << c.name;
}

TEST(WindowInput, F11AndAltEnterToggleFullScreenOncePerPress) {
    // One WindowInput takes all four events, so the final check also proves that F11 and Alt+Enter
    // left no key behind: only the plain Enter did.
    WindowInput in;
    EXPECT_TRUE(in.take(key(WindowKey::f11), kView, kLines).toggle_fullscreen);
    EXPECT_FALSE(in.take(key(WindowKey::f11, {}, true), kView, kLines).toggle_fullscreen)
        << "a held key's repeats";
    KeyModifiers alt = with(false, false, true, false, false, false);
    EXPECT_TRUE(in.take(key(WindowKey::enter, alt), kView, kLines).toggle_fullscreen);
    EXPECT_FALSE(in.take(key(WindowKey::enter), kView, kLines).toggle_fullscreen);
    EXPECT_EQ(in.gathered().keys, std::vector<std::string>{"\r"});
}

TEST(WindowInput, ButtonsAreHeldUntilReleasedOrUntilTheFocusGoes) {
    WindowInput in;
    // A reference to the live state, so each check below sees the effect of the latest event.
    GatheredInput& g = in.gathered();
    in.take(at(Kind::button_down, 10, 10, 0, WindowButton::left), kView, kLines);
    in.take(at(Kind::button_down, 10, 10, 0, WindowButton::right), kView, kLines);
    in.take(at(Kind::button_down, 10, 10, 0, WindowButton::middle), kView, kLines);
    in.take(at(Kind::button_down, 10, 10, 0, WindowButton::other), kView, kLines);
    // Left is bit 1, right bit 2 and middle bit 4; a button of any other kind sets no bit.
    EXPECT_EQ(g.held, 1u | 2u | 4u);
    EXPECT_EQ(g.pressed, 1u | 2u | 4u);
    in.take(at(Kind::button_up, 10, 10, 0, WindowButton::right), kView, kLines);
    EXPECT_EQ(g.held, 1u | 4u);
    EXPECT_EQ(g.pressed, 7u) << "a press and release between pumps is still a press";
    // Alt+Tab away with a button down: its release goes to another window.
    WindowEvent lost;
    lost.kind = Kind::focus_lost;
    in.take(lost, kView, kLines);
    // Losing the focus lets go of the held buttons but keeps the presses, which are still waiting
    // to be handed over.
    EXPECT_EQ(g.held, 0u);
    HostInput out;
    // Handing over passes the presses on and clears them here, so one click is not reported twice.
    g.hand_over(out);
    EXPECT_EQ(out.pressed, 7u);
    EXPECT_EQ(g.pressed, 0u);
}

TEST(WindowInput, CloseAndRedrawAndTheSystemPointerOverThePicture) {
    Viewport bars{100, 0, 800, 600};  // black bars left and right
    WindowInput in;
    WindowEvent e;
    e.kind = Kind::redraw;
    EXPECT_TRUE(in.take(e, bars, kLines).redraw);
    using Cursor = WindowEffects::Cursor;
    // The picture covers columns 100 to 899. The system cursor shows over the bars and is hidden
    // over the picture, where the program draws its own pointer.
    EXPECT_EQ(in.take(at(Kind::motion, 99, 300), bars, kLines).system_cursor, Cursor::shown);
    EXPECT_EQ(in.take(at(Kind::motion, 100, 300), bars, kLines).system_cursor, Cursor::hidden);
    EXPECT_EQ(in.take(at(Kind::motion, 899, 599), bars, kLines).system_cursor, Cursor::hidden);
    EXPECT_EQ(in.take(at(Kind::motion, 900, 599), bars, kLines).system_cursor, Cursor::shown);
    e.kind = Kind::pointer_left;
    // Leaving the window shows the cursor again, whatever the last position was.
    EXPECT_EQ(in.take(e, bars, kLines).system_cursor, Cursor::shown);
    EXPECT_FALSE(in.gathered().closed);
    e.kind = Kind::close;
    in.take(e, bars, kLines);
    EXPECT_TRUE(in.gathered().closed);
}

TEST(WindowInput, ThePlayersMovementsMoveThePointer) {
    WindowInput in;
    // 501 x 640 / 1280 is 250.5, and the fraction is dropped.
    in.take(at(Kind::motion, 501, 541), kView, kLines);  // two pixels per unit across
    EXPECT_TRUE(in.gathered().moved);
    EXPECT_EQ(in.gathered().x, 250);
    EXPECT_EQ(in.gathered().y, 197);
}

// The screens put the pointer where they want it, often twice in a row (the
// driver's reset to the middle, then the screen's own place). The window
// system answers each warp with a movement to its target.
TEST(WindowInput, WarpsAnsweredInOrderLeaveThePointerAtTheLastTarget) {
    WindowInput in;
    const MouseUnits middle{640, 480}, opening{500, 740};
    // A warp gives the program's own position, the window pixel the pointer is sent to, and the
    // time. The position applies at once; the pixel is kept to recognise the answer.
    in.warped(320, 175, &middle, 1000);
    in.warped(250, 270, &opening, 1001);
    // A movement the player made before the warps reached the window system.
    in.take(at(Kind::motion, 900, 100, 1002), kView, kLines);
    // Reaching the first target settles only that warp. The second is still waiting, so movements
    // are not yet taken as the player's.
    in.take(at(Kind::motion, middle.x, middle.y, 1003), kView, kLines);
    EXPECT_EQ(in.unanswered_warps(), 1u);
    in.take(at(Kind::motion, opening.x, opening.y, 1004), kView, kLines);
    EXPECT_EQ(in.unanswered_warps(), 0u);
    const GatheredInput& g = in.gathered();
    EXPECT_FALSE(g.moved) << "the answers are the program's own movement";
    EXPECT_EQ(g.x, 250);
    // The row comes from the warp, not from the answer: window row 740 would map back to 740 x 350
    // / 960 = 269 with the fraction dropped, one line off.
    EXPECT_EQ(g.y, 270);
    // The first real movement moves on from the target.
    in.take(at(Kind::motion, opening.x + 20, opening.y, 1100), kView, kLines);
    EXPECT_TRUE(g.moved);
    EXPECT_EQ(g.x, 260);
}

TEST(WindowInput, OnlyTheLastWarpsAnswerMayComeAndClicksStillCount) {
    WindowInput in;
    const MouseUnits middle{640, 480}, card{340, 415};
    in.warped(320, 175, &middle, 50);
    in.warped(170, 145, &card, 51);
    // The window system folded the two warps into one answer.
    in.take(at(Kind::button_down, card.x, card.y, 60, WindowButton::right), kView, kLines);
    EXPECT_EQ(in.unanswered_warps(), 0u);
    // The press counts although the same event answered a warp; only its movement is put down to
    // the program.
    EXPECT_EQ(in.gathered().pressed, 2u);
    EXPECT_EQ(in.gathered().x, 170);
    EXPECT_FALSE(in.gathered().moved);
}

TEST(WindowInput, AWarpNeverAnsweredStopsExplainingMovementsSoon) {
    WindowInput in;
    // A warp to where the pointer already was: no answer comes.
    const MouseUnits same{640, 480};
    const uint32_t t0 = 0xFFFFFFF0u;  // the millisecond count wraps round below
    in.warped(320, 175, &same, t0);
    // The sum wraps to 84, a smaller number than t0. The age must be found by unsigned
    // subtraction, which still gives 100; comparing the times directly would go wrong here.
    in.take(at(Kind::motion, 700, 480, t0 + 100u), kView, kLines);
    EXPECT_FALSE(in.gathered().moved) << "still explained by the warp";
    // After 255 ms the warp has run out, so this movement is the player's: 702 / 2 = 351. The
    // stale warp is dropped too.
    in.take(at(Kind::motion, 702, 480, t0 + 255u), kView, kLines);
    EXPECT_TRUE(in.gathered().moved);
    EXPECT_EQ(in.gathered().x, 351);
    EXPECT_EQ(in.unanswered_warps(), 0u);
}

TEST(WindowInput, AWarpOutsideTheWindowOnlyMovesTheProgramsPointer) {
    WindowInput in;
    // Without a window target no answer can be expected, so nothing is left waiting and the very
    // next movement counts.
    in.warped(250, 270, nullptr, 5);
    EXPECT_EQ(in.unanswered_warps(), 0u);
    EXPECT_EQ(in.gathered().x, 250);
    in.take(at(Kind::motion, 0, 0, 6), kView, kLines);  // the pointer comes back in
    EXPECT_TRUE(in.gathered().moved);
    EXPECT_EQ(in.gathered().x, 0);
}

TEST(WindowSizing, TheWindowOpensAt4By3AndNeverBelow640By480) {
    struct Case {
        int usable_w, usable_h;
        WindowSize size;
    };
    // The height is four fifths of the desktop's: 1040 gives 832, and 832 x 4 / 3 = 1109. At 1000
    // x 1000 that would be 1066 wide, over the limit of 900, so the width rules and the height
    // becomes 900 x 3 / 4 = 675. The smallest size holds even on a desktop that is smaller still.
    const Case cases[] = {
        {1920, 1040, {1109, 832}},                            // four fifths of the height, 4:3
        {1280, 1024, {1092, 819}}, {1000, 1000, {900, 675}},  // narrow: nine tenths of the width
        {800, 600, {640, 480}},                               // small desktop: the smallest window
        {320, 240, {640, 480}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opening_window_size(c.usable_w, c.usable_h), c.size)
            << c.usable_w << " x " << c.usable_h;
}

}  // namespace
}  // namespace vmf
