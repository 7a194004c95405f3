/*
 * Turns a display and its pointer into pixels, and window positions into mouse units and back,
 * keeping no state between calls. Composing converts the colour numbers in one pass and then
 * redoes the pointer's cell, giving either ARGB pixels or bare numbers. A caller that keeps the
 * numbers can find what differs with changed_part and hand that part to stretch_part. The viewport
 * from fit_four_by_three is the frame that stretching and both mouse conversions work in.
 */
#include "host/presentation.h"

#include <algorithm>
#include <cstring>

#include "display/display.h"

namespace vmf {

namespace {

constexpr int kMouseWidth = 640;  // mouse units across the picture in every mode

}  // namespace

// Tries the full width first and falls back to the full height when that is too tall: 1920 x 1080
// would need 1440 lines, so it becomes 1440 x 1080 at x = 240. A window without area gives an
// empty viewport, which stretch_part and window_to_mouse test for before dividing by its size.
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
    // Only x is scaled: unit 100 is column 50 of a 320-pixel picture, while y already counts
    // lines. compose works out the same corner, so the two must change together.
    int left = p.x * pixel_width / kMouseWidth - p.hot_x;
    int top = p.y - p.hot_y;
    int col = px - left;
    int row = py - top;
    if (col < 0 || col > 15 || row < 0 || row > 15) return colour;
    uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
    if (!(p.screen_mask[row] & bit)) colour = 0;
    // With 16 or 256 colours, the count less one has every colour bit set: in 16 colours 5 becomes
    // 10, and a pixel the screen mask has just blacked out becomes 15.
    if (p.pointer_mask[row] & bit) colour ^= colour_count - 1;
    return colour;
}

PaletteColours palette_colours(const Display& display) {
    PaletteColours colours;
    // Fills all 256 entries in every mode, so any byte is a valid index into the result.
    for (int i = 0; i < 256; ++i) {
        const Rgb6& c = display.palette()[i];
        colours[size_t(i)] =
            0xFF000000u | uint32_t(expand6(c.r)) << 16 | uint32_t(expand6(c.g)) << 8 | expand6(c.b);
    }
    return colours;
}

namespace {

// The display's pixels with the pointer on top, each colour number given as
// `colour` makes it.
template <class Pixel, class Colour>
void compose(const Display& display, const PointerOverlay& pointer, std::vector<Pixel>& out,
             Colour colour) {
    const int w = display.width();
    const int h = display.height();
    const int colours = display.colour_count();
    auto pixels = display.pixels();
    out.resize(static_cast<size_t>(w) * h);
    size_t n = std::min(out.size(), pixels.size());
    for (size_t i = 0; i < n; ++i) out[i] = colour(pixels[i]);
    if (!pointer.visible) return;
    // Only the pointer's 16 x 16 cell needs the masks.
    int left = pointer.x * w / kMouseWidth - pointer.hot_x;
    int top = pointer.y - pointer.hot_y;
    for (int py = std::max(0, top); py < std::min(h, top + 16); ++py) {
        for (int px = std::max(0, left); px < std::min(w, left + 16); ++px) {
            size_t i = static_cast<size_t>(py) * w + px;
            if (i >= n) continue;
            // Starts again from the display's own number, because out already holds converted
            // values; the mask keeps the index within a 256-entry lookup.
            out[i] = colour(pointer_colour(pixels[i], pointer, px, py, w, colours) & 0xFF);
        }
    }
}

}  // namespace

void compose_picture(const Display& display, const PointerOverlay& pointer,
                     std::vector<uint32_t>& argb) {
    const PaletteColours lookup = palette_colours(display);
    compose(display, pointer, argb, [&lookup](int number) { return lookup[size_t(number)]; });
}

void compose_colour_numbers(const Display& display, const PointerOverlay& pointer,
                            std::vector<uint8_t>& numbers) {
    compose(display, pointer, numbers, [](int number) { return static_cast<uint8_t>(number); });
}

PicturePart changed_part(const std::vector<uint8_t>& now, const std::vector<uint8_t>& before, int w,
                         int h) {
    const size_t size = size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    // Buffers too short to compare, such as an empty one before the first picture, count as
    // changed all over.
    if (now.size() < size || before.size() < size) return {0, 0, std::max(w, 0), std::max(h, 0)};
    // Starts inside out, so the first differing row sets all four edges through min and max; if no
    // row differs it stays empty.
    PicturePart part{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const uint8_t* a = now.data() + size_t(y) * w;
        const uint8_t* b = before.data() + size_t(y) * w;
        if (std::memcmp(a, b, size_t(w) * sizeof *a) == 0) continue;
        // The scans need no bounds check, since memcmp has just found a difference in this row.
        // Differences at columns 2 and 5 give left 2 and right 6.
        int left = 0;
        while (a[left] == b[left]) ++left;
        int right = w;
        while (a[right - 1] == b[right - 1]) --right;
        part.x0 = std::min(part.x0, left);
        part.x1 = std::max(part.x1, right);
        part.y0 = std::min(part.y0, y);
        part.y1 = y + 1;
    }
    return part.empty() ? PicturePart{} : part;
}

Viewport stretch_part(const std::vector<uint8_t>& picture, const PaletteColours& colours, int w,
                      int h, PicturePart part, const Viewport& view, uint32_t* surface, int pitch) {
    if (view.w <= 0 || view.h <= 0 || w <= 0 || h <= 0 || picture.size() < size_t(w) * h) return {};
    part.x0 = std::clamp(part.x0, 0, w);
    part.x1 = std::clamp(part.x1, part.x0, w);
    part.y0 = std::clamp(part.y0, 0, h);
    part.y1 = std::clamp(part.y1, part.y0, h);
    // Surface column i (from the viewport's left) shows picture column
    // i * w / view.w; the first to show column x is the least i with
    // i * w >= x * view.w.
    auto first = [](int x, int size, int across) {
        // Division rounded up: with 320 columns across 1000, column 3 starts at (3000 + 319) / 320
        // = 10. The end of one part is the start of the next, so neighbouring parts leave no gap.
        return static_cast<int>((int64_t(x) * across + size - 1) / size);
    };
    const int i0 = first(part.x0, w, view.w), i1 = first(part.x1, w, view.w);
    const int j0 = first(part.y0, h, view.h), j1 = first(part.y1, h, view.h);
    std::vector<int> columns(static_cast<size_t>(std::max(i1 - i0, 0)));
    for (int i = i0; i < i1; ++i)
        columns[size_t(i - i0)] = static_cast<int>(int64_t(i) * w / view.w);
    int shown_row = -1;
    uint32_t* previous = nullptr;
    for (int j = j0; j < j1; ++j) {
        const int row = static_cast<int>(int64_t(j) * h / view.h);
        uint32_t* out = surface + size_t(view.y + j) * size_t(pitch) + view.x + i0;
        // When the picture is enlarged, several surface rows show the same picture row; copying
        // the row above saves the lookups.
        if (row == shown_row) {
            std::memcpy(out, previous, columns.size() * sizeof *out);
        } else {
            const uint8_t* in = picture.data() + size_t(row) * w;
            for (size_t k = 0; k < columns.size(); ++k) out[k] = colours[in[columns[k]]];
            shown_row = row;
        }
        previous = out;
    }
    return {view.x + i0, view.y + j0, i1 - i0, j1 - j0};
}

// Needs a picture_height of at least 1, as std::clamp requires its bounds in order.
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
    // Hidden pointers are equal wherever they are, so moving one causes no redraw.
    if (!a.visible) return true;
    return a.x == b.x && a.y == b.y && a.hot_x == b.hot_x && a.hot_y == b.hot_y &&
           a.screen_mask == b.screen_mask && a.pointer_mask == b.pointer_mask;
}

}  // namespace vmf
