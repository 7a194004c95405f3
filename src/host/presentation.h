// How a window shows the logical picture: stretched to a 4:3 rectangle in the
// middle of the window, with the pointer drawn over it by inverting colour
// numbers, and how window positions map to mouse units and back. Knows no
// window system, so it can be checked without one.
#pragma once

#include <array>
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
// The same picture as colour numbers, one byte a pixel, and the colours they
// stand for: a quarter of the memory, for a window that keeps what it showed.
void compose_colour_numbers(const Display& display, const PointerOverlay& pointer,
                            std::vector<uint8_t>& numbers);
using PaletteColours = std::array<uint32_t, 256>;  // 0xAARRGGBB for each colour number
PaletteColours palette_colours(const Display& display);

// The colour number of one pixel with the pointer drawn over it.
int pointer_colour(int colour, const PointerOverlay& pointer, int px, int py, int pixel_width,
                   int colour_count);

// A part of the logical picture: columns x0 to x1 and rows y0 to y1, the
// ends left out.
struct PicturePart {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PicturePart&) const = default;
};

// The smallest part of a w x h picture of colour numbers holding every pixel
// in which it differs from the one before (empty when they are the same).
PicturePart changed_part(const std::vector<uint8_t>& now, const std::vector<uint8_t>& before, int w,
                         int h);

// Stretches a part of a w x h picture of colour numbers, in their colours,
// into the viewport of a surface of 32-bit pixels (`pitch` pixels a row):
// every surface pixel of the viewport takes the picture's pixel under its top
// left corner, so a picture shown part by part looks exactly as one shown
// whole. Gives the surface pixels written.
Viewport stretch_part(const std::vector<uint8_t>& picture, const PaletteColours& colours, int w,
                      int h, PicturePart part, const Viewport& view, uint32_t* surface, int pitch);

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
