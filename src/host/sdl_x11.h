// What the window host needs from X11 beyond SDL: noticing that its window was
// destroyed from outside (xdotool windowclose, a killed window manager frame),
// which SDL does not report and which Xlib otherwise answers by ending the
// process. Harmless under other window systems.
#pragma once

#include <SDL.h>

namespace vmf {

// From now on, X errors about this window mark it destroyed instead of ending
// the program. Asks SDL to pass the window system's own events.
void watch_window_destruction(SDL_Window* window);
// False when the window's X server can give no direct rendering (neither DRI3
// nor DRI2: Xvfb, VNC, a display forwarded over ssh), so any OpenGL would be
// drawn by the processor. True when it can, or outside X11.
bool graphics_card_possible(SDL_Window* window);

// True once the window is gone: after an SDL_SYSWMEVENT telling so, or an X
// error about the window.
bool window_destroyed(const SDL_Event& event);
bool window_destroyed();

}  // namespace vmf
