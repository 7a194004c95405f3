#include "display/display.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "display/font.h"
#include "display/pixel_coordinate.h"

namespace vmf {

namespace {

struct ModeGeometry {
    int width;
    int height;
    int default_aspect_q;  // vertical scale of a circle, out of 256
};

// The text mode is kept as the picture of its 80 x 25 cells of 8 x 14 pixels.
ModeGeometry geometry(DisplayMode mode) {
    switch (mode) {
        case DisplayMode::low16:
        case DisplayMode::low256: return {320, 200, 213};
        case DisplayMode::text:
        case DisplayMode::high16: break;
    }
    return {640, 350, 187};
}

// Each glyph row as the eight pixel masks of a cell row, laid out in memory
// as the pixels are, so a cell row is written in one go.
constexpr auto kRowMasks = [] {
    std::array<uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits) {
        std::array<uint8_t, 8> row{};
        for (int x = 0; x < 8; ++x) row[x] = (bits & (0x80 >> x)) ? 0xFF : 0x00;
#if defined(__cpp_lib_bit_cast)
        masks[bits] = std::bit_cast<uint64_t>(row);
#else
        // The WebAssembly build's standard library predates std::bit_cast.
        masks[bits] = __builtin_bit_cast(uint64_t, row);
#endif
    }
    return masks;
}();

}  // namespace

int nearest(float v) {
    const float r = std::nearbyint(v);
    if (std::isnan(r)) return 0;
    if (r <= -2147483648.0f) return INT32_MIN;
    if (r >= 2147483648.0f) return INT32_MAX;
    return static_cast<int>(r);
}

const std::array<Rgb6, 16>& standard_palette() {
    // clang-format off
    static constexpr std::array<Rgb6, 16> kPalette = {{
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},    // black blue green cyan
        {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},   // red magenta brown grey
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},   // the light ones
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    }};
    // clang-format on
    return kPalette;
}

Display::Display() { reset_mode(DisplayMode::high16, 25); }

// --- modes and text ---

void Display::reset_mode(DisplayMode mode, int rows) {
    const ModeGeometry g = geometry(mode);
    mode_ = mode;
    width_ = g.width;
    height_ = g.height;
    text_rows_ = rows;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    // Colours 16 to 255 of the 256-colour mode start black; the screen saver
    // loads its own palette.
    palette_.fill(Rgb6{});
    std::copy(standard_palette().begin(), standard_palette().end(), palette_.begin());
    foreground_ = 15;
    cursor_row_ = 1;
    cursor_column_ = 1;
    pen_x_ = width_ / 2;
    pen_y_ = height_ / 2;
    changed();
}

void Display::set_display_mode(DisplayMode mode) {
    // Only the 640 x 350 mode set again over itself keeps a 43-row grid.
    const bool keeps_rows = mode == DisplayMode::high16 && mode_ == DisplayMode::high16;
    reset_mode(mode, keeps_rows ? text_rows_ : 25);
}

void Display::set_text_rows(int rows) {
    if (mode_ != DisplayMode::high16 || (rows != 25 && rows != 43) || rows == text_rows_) return;
    reset_mode(DisplayMode::high16, rows);
}

void Display::clear_screen() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    cursor_row_ = 1;
    cursor_column_ = 1;
    changed();
}

void Display::set_colours(int foreground, int /*background*/) {
    // The background is always 0 in this program, and colour 0 stays black.
    foreground_ = colour_value(foreground);
}

void Display::set_text_cursor(int row, int column) {
    cursor_row_ = std::clamp(row, 1, text_rows_);
    cursor_column_ = std::clamp(column, 1, text_columns());
}

int Display::text_columns() const { return width_ / 8; }

int Display::cell_height() const {
    return mode_ == DisplayMode::text || (mode_ == DisplayMode::high16 && text_rows_ == 25) ? 14
                                                                                            : 8;
}

void Display::draw_cell(int row, int column, uint8_t code) {
    const int h = cell_height();
    const std::span<const uint8_t> glyph =
        h == 14 ? std::span<const uint8_t>(glyph_8x14(code)) : glyph_8x8(code);
    const uint64_t ink = 0x0101010101010101ull * colour_value(foreground_);
    uint8_t* cell = &pixels_[static_cast<size_t>(row - 1) * h * width_ + (column - 1) * 8];
    for (int y = 0; y < h; ++y, cell += width_) {
        const uint64_t pixels = kRowMasks[glyph[y]] & ink;
        std::memcpy(cell, &pixels, 8);
    }
}

void Display::print_text(std::string_view text, bool line_break) {
    const int columns = text_columns();
    for (char ch : text) {
        // A text running past the last column goes on in the next row; the
        // last row is never left.
        if (cursor_column_ > columns) {
            cursor_column_ = 1;
            cursor_row_ = std::min(cursor_row_ + 1, text_rows_);
        }
        draw_cell(cursor_row_, cursor_column_, static_cast<uint8_t>(ch));
        ++cursor_column_;
    }
    if (line_break) {
        cursor_column_ = 1;
        cursor_row_ = std::min(cursor_row_ + 1, text_rows_);
    }
    if (!text.empty()) changed();
}

// --- pixels, lines and boxes ---

int Display::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Display::set_pixel(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = colour_value(colour);
}

void Display::fill_span(int y, int x1, int x2, uint8_t colour) {
    if (y < 0 || y >= height_) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width_ - 1);
    if (x1 > x2) return;
    std::memset(&pixels_[static_cast<size_t>(y) * width_ + x1], colour, x2 - x1 + 1);
}

// The digital straight line, both ends included. Each step along the longer
// axis moves the shorter one by the rounded exact value, halves towards the
// end with the larger coordinate; as that rounding has a closed form, the
// line starts right at the screen edge however far off-screen its ends lie,
// and it is the same line whichever end is given first.
void Display::raw_line(int x1, int y1, int x2, int y2, int colour) {
    const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
    // Work in (major, minor) coordinates.
    int64_t u1 = x_major ? x1 : y1, v1 = x_major ? y1 : x1;
    int64_t u2 = x_major ? x2 : y2, v2 = x_major ? y2 : x2;
    if (u1 > u2) {
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    const int64_t n = u2 - u1;
    if (n == 0) {
        set_pixel(x1, y1, colour);
        return;
    }
    const int64_t u_limit = x_major ? width_ : height_;
    const int64_t v_limit = x_major ? height_ : width_;
    const int64_t step = v2 >= v1 ? 1 : -1;
    const int64_t dv = std::abs(v2 - v1);
    const int64_t first = std::max<int64_t>(0, -u1);
    const int64_t last = std::min<int64_t>(n, u_limit - 1 - u1);
    if (first > last) return;
    // Minor offset at step i: floor((2 i dv + n) / 2n), kept as quotient and remainder.
    const int64_t numerator = 2 * first * dv + n;
    int64_t m = numerator / (2 * n);
    int64_t rest = numerator % (2 * n);
    const uint8_t c = colour_value(colour);
    for (int64_t i = first; i <= last; ++i) {
        const int64_t u = u1 + i, v = v1 + step * m;
        if (v >= 0 && v < v_limit) {
            const int64_t x = x_major ? u : v, y = x_major ? v : u;
            pixels_[static_cast<size_t>(y) * width_ + x] = c;
        } else if ((step > 0) == (v >= v_limit)) {
            break;  // left the screen for good
        }
        rest += 2 * dv;
        if (rest >= 2 * n) {
            rest -= 2 * n;
            ++m;
        }
    }
}

void Display::draw_line(Point p1, Point p2, int colour) {
    const int x1 = to_pixel(p1.x), y1 = to_pixel(p1.y);
    const int x2 = to_pixel(p2.x), y2 = to_pixel(p2.y);
    raw_line(x1, y1, x2, y2, colour);
    pen_x_ = x2;
    pen_y_ = y2;
    changed();
}

void Display::draw_line_to(Point p2, int colour) {
    draw_line(Point{static_cast<float>(pen_x_), static_cast<float>(pen_y_)}, p2, colour);
}

void Display::draw_line_by(float dx, float dy, int colour) {
    draw_line_to(Point{static_cast<float>(pen_x_) + dx, static_cast<float>(pen_y_) + dy}, colour);
}

void Display::draw_box(Point p1, Point p2, int colour) {
    const int x1 = to_pixel(p1.x), y1 = to_pixel(p1.y);
    const int x2 = to_pixel(p2.x), y2 = to_pixel(p2.y);
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    const uint8_t c = colour_value(colour);
    fill_span(top, left, right, c);
    fill_span(bottom, left, right, c);
    for (int y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y) {
        set_pixel(left, y, c);
        set_pixel(right, y, c);
    }
    pen_x_ = x2;
    pen_y_ = y2;
    changed();
}

void Display::fill_box(Point p1, Point p2, int colour) {
    const int x1 = to_pixel(p1.x), y1 = to_pixel(p1.y);
    const int x2 = to_pixel(p2.x), y2 = to_pixel(p2.y);
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const uint8_t c = colour_value(colour);
    for (int y = std::max(std::min(y1, y2), 0); y <= std::min(std::max(y1, y2), height_ - 1); ++y) {
        fill_span(y, left, right, c);
    }
    pen_x_ = x2;
    pen_y_ = y2;
    changed();
}

void Display::plot_point(Point p, int colour) {
    pen_x_ = to_pixel(p.x);
    pen_y_ = to_pixel(p.y);
    set_pixel(pen_x_, pen_y_, colour);
    changed();
}

// --- blocks and palette ---

ScreenBlock Display::save_block(Point p1, Point p2) const {
    const int x1 = to_pixel(p1.x), y1 = to_pixel(p1.y);
    const int x2 = to_pixel(p2.x), y2 = to_pixel(p2.y);
    ScreenBlock block;
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    block.width = std::min(std::max(x1, x2) - left + 1, 2 * width_);
    block.height = std::min(std::max(y1, y2) - top + 1, 2 * height_);
    block.pixels.resize(static_cast<size_t>(block.width) * block.height);
    for (int y = 0; y < block.height; ++y) {
        for (int x = 0; x < block.width; ++x) {
            // A block reaching off the screen holds colour 0 there.
            block.pixels[static_cast<size_t>(y) * block.width + x] =
                static_cast<uint8_t>(std::max(pixel(left + x, top + y), 0));
        }
    }
    return block;
}

void Display::put_block(Point p, const ScreenBlock& block, PutMode mode) {
    pen_x_ = to_pixel(p.x);
    pen_y_ = to_pixel(p.y);
    if (block.width <= 0 || block.height <= 0 ||
        block.pixels.size() < static_cast<size_t>(block.width) * block.height) {
        return;
    }
    // Clipped like everything else, although the screens always place blocks
    // wholly on the screen.
    const int x0 = std::max(pen_x_, 0), x1 = std::min(pen_x_ + block.width, width_);
    const int y0 = std::max(pen_y_, 0), y1 = std::min(pen_y_ + block.height, height_);
    const uint8_t mask = colour_value(-1);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* from = &block.pixels[static_cast<size_t>(y - pen_y_) * block.width];
        uint8_t* to = &pixels_[static_cast<size_t>(y) * width_];
        for (int x = x0; x < x1; ++x) {
            const uint8_t v = from[x - pen_x_] & mask;
            to[x] = mode == PutMode::copy ? v : static_cast<uint8_t>(to[x] ^ v);
        }
    }
    changed();
}

void Display::set_palette(std::span<const int32_t, 256> values) {
    if (mode_ != DisplayMode::low256) return;
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t v = values[i];
        if (v < 0) continue;  // -1: this colour stays as it is
        palette_[i] = Rgb6{static_cast<uint8_t>(v & 63), static_cast<uint8_t>((v >> 8) & 63),
                           static_cast<uint8_t>((v >> 16) & 63)};
    }
    changed();
}

int Display::default_aspect_q() const { return geometry(mode_).default_aspect_q; }

}  // namespace vmf
