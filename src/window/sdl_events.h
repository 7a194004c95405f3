// The window system's events as the window host reads them: SDL's events
// turned into the host-independent WindowEvent (host/input_translation.h).
#pragma once

#include <SDL.h>

#include "host/input_translation.h"

namespace vmf {

WindowKey window_key(SDL_Keycode key);
KeyModifiers key_modifiers(Uint16 mod);
// `modifiers`: the keyboard's modifier state as it stands (text events carry none).
WindowEvent window_event(const SDL_Event& event, Uint16 modifiers);

}  // namespace vmf
