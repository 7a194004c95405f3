// What the window host needs from X11 beyond SDL: noticing that its window was
// destroyed from outside (xdotool windowclose, a killed window manager frame),
// which SDL does not report and which Xlib otherwise answers by ending the
// process; and sleeping on the connection itself, which costs a fraction of
// SDL's own wait. Harmless under other window systems.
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

// The window's connection to the X server, for a host that sleeps until it
// has something to read: its file descriptor, or -1 outside X11.
int x11_connection(SDL_Window* window);
// Whether events are waiting for SDL, read already, so that the connection
// may show nothing more; when in doubt it sends what is buffered and takes
// what the server sent. Cheap while the program only waits.
bool x11_events_waiting();
// Says that SDL used the connection (gathered events, showed a picture), so
// events may have been read that SDL did not take.
void x11_connection_used();

}  // namespace vmf
