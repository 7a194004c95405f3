#include "window/sdl_x11.h"

#include <SDL_syswm.h>

#include <atomic>

namespace vmf {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
std::atomic<bool> g_destroyed{false};
std::atomic<unsigned long> g_window{0};
XErrorHandler g_previous = nullptr;
::Display* g_display = nullptr;
// Whether the connection was found empty, and the request then to come next.
bool g_checked = false;
unsigned long g_checked_request = 0;

int on_x_error(::Display* display, XErrorEvent* error) {
    // Mended: a window destroyed from outside ended the program with an X
    // error and status 1. Requests about a window that is gone fail until
    // the program has ended;
    // Xlib's own answer to that would be to end it with status 1.
    if (g_destroyed || (g_window != 0 && error->resourceid == g_window)) {
        g_destroyed = true;
        return 0;
    }
    return g_previous ? g_previous(display, error) : 0;
}
#endif

}  // namespace

void watch_window_destruction(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_window = info.info.x11.window;
    XErrorHandler previous = XSetErrorHandler(on_x_error);
    if (previous != on_x_error) g_previous = previous;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

bool graphics_card_possible(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
           XQueryExtension(info.info.x11.display, "DRI2", &opcode, &event, &error);
#else
    (void)window;
    return true;
#endif
}

bool window_destroyed(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg &&
        event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && g_window != 0 && x.xdestroywindow.window == g_window)
            g_destroyed = true;
    }
#else
    (void)event;
#endif
    return window_destroyed();
}

bool window_destroyed() {
#if defined(SDL_VIDEO_DRIVER_X11)
    return g_destroyed;
#else
    return false;
#endif
}

int x11_connection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    g_display = info.info.x11.display;
    return ConnectionNumber(g_display);
#else
    (void)window;
    return -1;
#endif
}

bool x11_events_waiting() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!g_display) return false;
    if (XQLength(g_display) > 0) return true;
    // Nothing was asked of the server since the connection was last found
    // empty, so nothing was read from it either: whatever comes now makes it
    // readable.
    if (g_checked && XNextRequest(g_display) == g_checked_request) return false;
    if (XPending(g_display) > 0) return true;
    g_checked = true;
    g_checked_request = XNextRequest(g_display);
    return false;
#else
    return false;
#endif
}

void x11_connection_used() {
#if defined(SDL_VIDEO_DRIVER_X11)
    g_checked = false;
#endif
}

}  // namespace vmf
