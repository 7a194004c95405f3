// What a window host does with the window system's input, in words no window
// system owns: keys and buttons as the program reads them, Caps Lock and the
// modifier keys, the keys the window keeps for itself (F11, Alt+Enter), focus
// loss, and the echoes of the program's own pointer warps. Each window host
// turns its system's events into WindowEvent; WindowInput does the rest, so
// the rules are the same for every window and can be checked without one.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "host/gathered_input.h"
#include "host/presentation.h"

namespace vmf {

// The keys a window host tells apart; the others reach the program, if at
// all, as the text they type.
enum class WindowKey {
    other,
    enter,
    keypad_enter,
    escape,
    tab,
    backspace,
    up,
    down,
    left,
    right,
    // The keypad's digit keys: with Num Lock off a PC keyboard gives the
    // arrow keys' codes for 8, 2, 4 and 6; with it on they type digits.
    keypad_8,
    keypad_2,
    keypad_4,
    keypad_6,
    f11,
};

enum class WindowButton { left, middle, right, other };

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool gui = false;  // the Windows / Super key
    bool caps_lock = false;
    bool num_lock = false;
};

struct WindowEvent {
    enum class Kind {
        close,         // the window was closed, or destroyed from outside
        motion,        // the pointer is at x, y (window pixels)
        button_down,   // at x, y
        button_up,     // at x, y
        key_down,      // key, modifiers, repeat
        text,          // text typed, with the modifiers as they stand
        focus_lost,    // the keyboard and mouse went to another window
        pointer_left,  // the pointer left the window
        redraw,        // the window's picture was lost or resized
        other,
    };
    Kind kind = Kind::other;
    uint32_t ms = 0;  // when it happened, in milliseconds of the host's clock
    int x = 0;
    int y = 0;
    WindowButton button = WindowButton::other;
    WindowKey key = WindowKey::other;
    KeyModifiers modifiers;
    bool repeat = false;
    std::string text;
};

// What the window itself must do after an event.
struct WindowEffects {
    bool toggle_fullscreen = false;
    bool redraw = false;
    enum class Cursor { unchanged, shown, hidden } system_cursor = Cursor::unchanged;
    bool operator==(const WindowEffects&) const = default;
};

// The key as the program reads it ("\r", "\x1b", "\0H"...), or "" for keys
// that reach it only as text or not at all.
std::string program_key(WindowKey key, const KeyModifiers& modifiers);

// Gathers a window's input for the program, between two pumps.
class WindowInput {
public:
    // How long an unanswered warp may still explain the pointer's events.
    static constexpr uint32_t kWarpAnswerMs = 250;

    // view: where the picture is in the window; picture_height: its lines.
    WindowEffects take(const WindowEvent& event, const Viewport& view, int picture_height);

    // The program put the pointer at x, y (mouse units); the window system
    // was asked to move it to window pixel `at` at time ms, or, with
    // `at` empty, the pointer is outside the window and stays where it is.
    void warped(int x, int y, const MouseUnits* at, uint32_t ms);

    GatheredInput& gathered() { return input_; }
    size_t unanswered_warps() const { return warps_.size(); }

private:
    void pointer_at(int wx, int wy, uint32_t ms, const Viewport& view, int picture_height);

    struct Warp {
        MouseUnits at;
        uint32_t ms = 0;
    };
    GatheredInput input_;
    std::deque<Warp> warps_;  // oldest first
};

// The window's size when it opens, inside the desktop's usable area: 4:3,
// four fifths of its height; never below the smallest window.
struct WindowSize {
    int w = 0;
    int h = 0;
    bool operator==(const WindowSize&) const = default;
};
// The smallest window that still shows every logical pixel of the 640 x 350
// picture stretched to 4:3 (350 lines need at least 350 rows: 480 at 4:3).
inline constexpr WindowSize kSmallestWindow{640, 480};
WindowSize opening_window_size(int usable_w, int usable_h);

}  // namespace vmf
