/*
 * Turns one SDL event at a time into a WindowEvent, keeping no state between calls. The event type
 * picks the kind, and just the fields that kind needs are filled, through the key, modifier and
 * button translators. SdlHost::handle passes the result to WindowInput::take along with the
 * window's view, so positions stay in window coordinates here.
 */
#include "window/sdl_events.h"

namespace vmf {

WindowKey window_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN: return WindowKey::enter;
        case SDLK_KP_ENTER: return WindowKey::keypad_enter;
        case SDLK_ESCAPE: return WindowKey::escape;
        case SDLK_TAB: return WindowKey::tab;
        case SDLK_BACKSPACE: return WindowKey::backspace;
        case SDLK_UP: return WindowKey::up;
        case SDLK_DOWN: return WindowKey::down;
        case SDLK_LEFT: return WindowKey::left;
        case SDLK_RIGHT: return WindowKey::right;
        // The keypad keycodes are the same with Num Lock on or off; the lock's state travels in
        // num_lock.
        case SDLK_KP_8: return WindowKey::keypad_8;
        case SDLK_KP_2: return WindowKey::keypad_2;
        case SDLK_KP_4: return WindowKey::keypad_4;
        case SDLK_KP_6: return WindowKey::keypad_6;
        case SDLK_F11: return WindowKey::f11;
        default: return WindowKey::other;
    }
}

// Each paired mask covers the left and right keys: right Ctrl alone is 0x0080, which KMOD_CTRL
// (0x00C0) leaves nonzero.
KeyModifiers key_modifiers(Uint16 mod) {
    KeyModifiers m;
    m.shift = mod & KMOD_SHIFT;
    m.ctrl = mod & KMOD_CTRL;
    m.alt = mod & KMOD_ALT;
    m.gui = mod & KMOD_GUI;
    m.caps_lock = mod & KMOD_CAPS;
    m.num_lock = mod & KMOD_NUM;
    return m;
}

namespace {

WindowButton window_button(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return WindowButton::left;
        case SDL_BUTTON_MIDDLE: return WindowButton::middle;
        case SDL_BUTTON_RIGHT: return WindowButton::right;
        default: return WindowButton::other;
    }
}

}  // namespace

WindowEvent window_event(const SDL_Event& e, Uint16 modifiers) {
    using Kind = WindowEvent::Kind;
    WindowEvent w;
    // Every SDL event begins with type and timestamp, so this read holds for all types; the
    // milliseconds are on the clock of SDL_GetTicks, which warp_pointer uses too.
    w.ms = e.common.timestamp;
    switch (e.type) {
        case SDL_QUIT: w.kind = Kind::close; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                // Sent for size changes by the program as well as the user, unlike
                // SDL_WINDOWEVENT_RESIZED.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED: w.kind = Kind::redraw; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: w.kind = Kind::focus_lost; break;
                case SDL_WINDOWEVENT_LEAVE: w.kind = Kind::pointer_left; break;
                case SDL_WINDOWEVENT_CLOSE: w.kind = Kind::close; break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            w.kind = Kind::motion;
            w.x = e.motion.x;
            w.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            w.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::button_down : Kind::button_up;
            w.x = e.button.x;
            w.y = e.button.y;
            w.button = window_button(e.button.button);
            break;
        case SDL_KEYDOWN:
            w.kind = Kind::key_down;
            w.key = window_key(e.key.keysym.sym);
            w.modifiers = key_modifiers(e.key.keysym.mod);
            w.repeat = e.key.repeat != 0;
            break;
        case SDL_TEXTINPUT:
            w.kind = Kind::text;
            w.text = e.text.text;
            w.modifiers = key_modifiers(modifiers);
            break;
        // Key releases and a played note's wake-up keep the default kind; handle has already
        // counted them, which ends a rest.
        default: break;
    }
    return w;
}

}  // namespace vmf
