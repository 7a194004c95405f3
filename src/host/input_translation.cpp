#include "host/input_translation.h"

#include <algorithm>

#include "host/keys.h"

namespace vmf {

std::string program_key(WindowKey key, const KeyModifiers& modifiers) {
    // Mended: the keypad's arrows did nothing with Num Lock off. With Num
    // Lock on, the keypad's digits arrive as text.
    bool arrows = !modifiers.num_lock;
    switch (key) {
        case WindowKey::enter:
        case WindowKey::keypad_enter: return std::string(kEnterKey);
        case WindowKey::escape: return std::string(kEscKey);
        case WindowKey::tab: return std::string(kTabKey);
        case WindowKey::backspace: return std::string(kBackspaceKey);
        case WindowKey::up: return std::string(kUpKey);
        case WindowKey::down: return std::string(kDownKey);
        case WindowKey::left: return std::string(kLeftKey);
        case WindowKey::right: return std::string(kRightKey);
        case WindowKey::keypad_8: return arrows ? std::string(kUpKey) : std::string();
        case WindowKey::keypad_2: return arrows ? std::string(kDownKey) : std::string();
        case WindowKey::keypad_4: return arrows ? std::string(kLeftKey) : std::string();
        case WindowKey::keypad_6: return arrows ? std::string(kRightKey) : std::string();
        default: return {};
    }
}

namespace {

unsigned button_bit(WindowButton button) {
    switch (button) {
        case WindowButton::left: return kLeftButton;
        case WindowButton::right: return kRightButton;
        case WindowButton::middle: return kMiddleButton;
        default: return 0;
    }
}

bool held_by_window(const KeyModifiers& m) { return m.ctrl || m.alt || m.gui; }

}  // namespace

void WindowInput::warped(int x, int y, const MouseUnits* at, uint32_t ms) {
    input_.x = x;
    input_.y = y;
    if (at) warps_.push_back({*at, ms});
}

void WindowInput::pointer_at(int wx, int wy, uint32_t ms, const Viewport& view,
                             int picture_height) {
    // Warps the window system has not answered in time never will (a warp to
    // where the pointer already was, or one the desktop refused).
    while (!warps_.empty() && int32_t(ms - warps_.front().ms) > int32_t(kWarpAnswerMs))
        warps_.pop_front();
    if (!warps_.empty()) {
        auto answer = std::find_if(warps_.begin(), warps_.end(),
                                   [&](const Warp& w) { return w.at.x == wx && w.at.y == wy; });
        // Mended: the answer to the first of two warps in a row was taken as the
        // player's movement, leaving the drawn pointer at the first target.
        // The pointer's events come in order: until the answer to the last
        // warp arrives, they tell of where it was before the program moved it.
        // The answers themselves are the program's own movement, not the
        // player's: they never move the pointer on, nor count for the idle timer.
        if (answer != warps_.end()) warps_.erase(warps_.begin(), answer + 1);
        return;
    }
    MouseUnits at = window_to_mouse(wx, wy, view, picture_height);
    if (at.x != input_.x || at.y != input_.y) {
        input_.x = at.x;
        input_.y = at.y;
        input_.moved = true;
    }
}

WindowEffects WindowInput::take(const WindowEvent& e, const Viewport& view, int picture_height) {
    using Kind = WindowEvent::Kind;
    using Cursor = WindowEffects::Cursor;
    WindowEffects effects;
    auto over_picture = [&] {
        // The system's pointer is hidden over the picture, where ours is drawn.
        effects.system_cursor = view.contains(e.x, e.y) ? Cursor::hidden : Cursor::shown;
    };
    switch (e.kind) {
        case Kind::close: input_.closed = true; break;
        case Kind::redraw: effects.redraw = true; break;
        case Kind::focus_lost: input_.held = 0; break;  // its buttons come up elsewhere
        case Kind::pointer_left: effects.system_cursor = Cursor::shown; break;
        case Kind::motion:
            over_picture();
            pointer_at(e.x, e.y, e.ms, view, picture_height);
            break;
        case Kind::button_down:
            over_picture();
            pointer_at(e.x, e.y, e.ms, view, picture_height);
            input_.held |= button_bit(e.button);
            input_.pressed |= button_bit(e.button);
            break;
        case Kind::button_up:
            over_picture();
            pointer_at(e.x, e.y, e.ms, view, picture_height);
            input_.held &= ~button_bit(e.button);
            break;
        case Kind::key_down: {
            bool enter = e.key == WindowKey::enter || e.key == WindowKey::keypad_enter;
            if (e.key == WindowKey::f11 || (e.modifiers.alt && enter)) {
                // The window's own keys never reach the program.
                effects.toggle_fullscreen = !e.repeat;
                break;
            }
            if (held_by_window(e.modifiers)) break;
            std::string key = program_key(e.key, e.modifiers);
            if (!key.empty()) input_.keys.push_back(std::move(key));
            break;
        }
        case Kind::text:
            if (held_by_window(e.modifiers)) break;
            for (char c : e.text) {
                unsigned char u = static_cast<unsigned char>(c);
                if (u < ' ' || u > '~') continue;  // only plain ASCII reaches the program
                // Mended: Caps Lock stays as the player set it; letters come
                // as Shift alone makes them, as with the old program's Caps Lock off.
                if (e.modifiers.caps_lock && c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
                else if (e.modifiers.caps_lock && c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
                input_.keys.push_back(std::string(1, c));
            }
            break;
        case Kind::other: break;
    }
    return effects;
}

WindowSize opening_window_size(int usable_w, int usable_h) {
    int h = usable_h * 4 / 5;
    int w = h * 4 / 3;
    if (w > usable_w * 9 / 10) {
        w = usable_w * 9 / 10;
        h = w * 3 / 4;
    }
    return {std::max(w, kSmallestWindow.w), std::max(h, kSmallestWindow.h)};
}

}  // namespace vmf
