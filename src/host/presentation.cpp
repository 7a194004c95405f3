#include "host/presentation.h"

#include <algorithm>

#include "display/display.h"

namespace vmf {

namespace {

constexpr int kMouseWidth = 640;  // mouse units across the picture in every mode

}  // namespace

Viewport fit_four_by_three(int window_w, int window_h) {
    if (window_w <= 0 || window_h <= 0) return {};
    int w = window_w;
    int h = window_w * 3 / 4;
    if (h > window_h) {
        h = window_h;
        w = window_h * 4 / 3;
    }
    return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

int pointer_colour(int colour, const PointerOverlay& p, int px, int py, int pixel_width,
                   int colour_count) {
    if (!p.visible) return colour;
    int left = p.x * pixel_width / kMouseWidth - p.hot_x;
    int top = p.y - p.hot_y;
    int col = px - left;
    int row = py - top;
    if (col < 0 || col > 15 || row < 0 || row > 15) return colour;
    uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
    if (!(p.screen_mask[row] & bit)) colour = 0;
    if (p.pointer_mask[row] & bit) colour ^= colour_count - 1;
    return colour;
}

void compose_picture(const Display& display, const PointerOverlay& pointer,
                     std::vector<uint32_t>& argb) {
    const int w = display.width();
    const int h = display.height();
    const int colours = display.colour_count();
    uint32_t lookup[256];
    for (int i = 0; i < 256; ++i) {
        const Rgb6& c = display.palette()[i];
        lookup[i] =
            0xFF000000u | uint32_t(expand6(c.r)) << 16 | uint32_t(expand6(c.g)) << 8 | expand6(c.b);
    }
    auto pixels = display.pixels();
    argb.resize(static_cast<size_t>(w) * h);
    size_t n = std::min(argb.size(), pixels.size());
    for (size_t i = 0; i < n; ++i) argb[i] = lookup[pixels[i]];
    if (!pointer.visible) return;
    // Only the pointer's 16 x 16 cell needs the masks.
    int left = pointer.x * w / kMouseWidth - pointer.hot_x;
    int top = pointer.y - pointer.hot_y;
    for (int py = std::max(0, top); py < std::min(h, top + 16); ++py) {
        for (int px = std::max(0, left); px < std::min(w, left + 16); ++px) {
            size_t i = static_cast<size_t>(py) * w + px;
            if (i >= n) continue;
            argb[i] = lookup[pointer_colour(pixels[i], pointer, px, py, w, colours) & 0xFF];
        }
    }
}

MouseUnits window_to_mouse(int wx, int wy, const Viewport& view, int picture_height) {
    if (view.w <= 0 || view.h <= 0) return {};
    // The unit under the middle of the window pixel.
    int64_t ux = (int64_t(wx - view.x) * 2 + 1) * kMouseWidth / (2 * int64_t(view.w));
    int64_t uy = (int64_t(wy - view.y) * 2 + 1) * picture_height / (2 * int64_t(view.h));
    if (wx < view.x) ux = 0;
    if (wy < view.y) uy = 0;
    return {static_cast<int>(std::clamp<int64_t>(ux, 0, kMouseWidth - 1)),
            static_cast<int>(std::clamp<int64_t>(uy, 0, picture_height - 1))};
}

MouseUnits mouse_to_window(int ux, int uy, const Viewport& view, int picture_height) {
    if (picture_height <= 0) return {view.x, view.y};
    return {view.x + static_cast<int>((int64_t(ux) * 2 + 1) * view.w / (2 * kMouseWidth)),
            view.y + static_cast<int>((int64_t(uy) * 2 + 1) * view.h / (2 * picture_height))};
}

bool same_pointer(const PointerOverlay& a, const PointerOverlay& b) {
    if (a.visible != b.visible) return false;
    if (!a.visible) return true;
    return a.x == b.x && a.y == b.y && a.hot_x == b.hot_x && a.hot_y == b.hot_y &&
           a.screen_mask == b.screen_mask && a.pointer_mask == b.pointer_mask;
}

}  // namespace vmf
