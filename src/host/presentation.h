// How a window shows the logical picture: stretched to a 4:3 rectangle in the
// middle of the window, with the pointer drawn over it by inverting colour
// numbers, and how window positions map to mouse units and back. Knows no
// window system, so it can be checked without one.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

namespace vmf {

class Display;

// A rectangle in window (or output) pixels.
struct Viewport {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Viewport&) const = default;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The largest 4:3 rectangle that fits the window, centred (black bars fill the rest).
Viewport fit_four_by_three(int window_w, int window_h);

// The colour numbers with the pointer on top, as 0xAARRGGBB pixels at the
// logical size. The pointer keeps a colour where its screen mask bit is 1
// (black where 0) and inverts it under each pointer mask bit: XOR with 15 in
// the 16-colour modes, with 255 in the 256-colour mode.
void compose_picture(const Display& display, const PointerOverlay& pointer,
                     std::vector<uint32_t>& argb);

// The colour number of one pixel with the pointer drawn over it.
int pointer_colour(int colour, const PointerOverlay& pointer, int px, int py, int pixel_width,
                   int colour_count);

// Window position to mouse units (640 across, one per pixel line down), clamped
// to the picture; and the window pixel at the middle of a mouse unit.
struct MouseUnits {
    int x = 0;
    int y = 0;
    bool operator==(const MouseUnits&) const = default;
};
MouseUnits window_to_mouse(int wx, int wy, const Viewport& view, int picture_height);
MouseUnits mouse_to_window(int ux, int uy, const Viewport& view, int picture_height);

// Same shape, place and visibility: nothing to show again.
bool same_pointer(const PointerOverlay& a, const PointerOverlay& b);

}  // namespace vmf
