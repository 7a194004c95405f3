// Scanline flood fill: runs of a row bounded by the border colour, spreading to
// the runs directly above and below (4-connected, so diagonal gaps of a line
// or an ellipse do not let the paint through).
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "display/pixel_coordinate.h"

namespace vmf {

namespace {

struct Run {
    int y;
    int left;
    int right;
};

// First x in [from, end) whose pixel has the colour, or end.
int find_colour(const uint8_t* row, int from, int end, uint8_t colour) {
    if (from >= end) return end;
    const void* hit = std::memchr(row + from, colour, end - from);
    return hit ? static_cast<int>(static_cast<const uint8_t*>(hit) - row) : end;
}

// First x in [from, end) whose pixel has another colour, or end; eight pixels
// at a time, as a fill of a large area spends its time here.
int find_other(const uint8_t* row, int from, int end, uint8_t colour) {
    if (from >= end) return end;
    const uint64_t same = 0x0101010101010101ull * colour;
    int x = from;
    for (; x + 8 <= end; x += 8) {
        uint64_t word;
        std::memcpy(&word, row + x, 8);
        if (const uint64_t diff = word ^ same) {
            const int byte = std::endian::native == std::endian::little
                                 ? std::countr_zero(diff) / 8
                                 : std::countl_zero(diff) / 8;
            return x + byte;
        }
    }
    while (x < end && row[x] == colour) ++x;
    return x;
}

// Paints a run; tells whether any of its pixels had another colour before.
bool paint_run(uint8_t* row, int left, int right, uint8_t paint) {
    if (find_other(row, left, right + 1, paint) > right) return false;
    std::memset(row + left, paint, right - left + 1);
    return true;
}

}  // namespace

void Display::flood_fill(Point seed, int paint, int border) {
    const int sx = to_pixel(seed.x), sy = to_pixel(seed.y);
    pen_x_ = sx;
    pen_y_ = sy;
    if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) return;
    const uint8_t p = colour_value(paint), b = colour_value(border);
    const int w = width_;
    auto row_of = [&](int y) { return &pixels_[static_cast<size_t>(y) * w]; };

    uint8_t* row = row_of(sy);
    if (row[sx] == b) return;
    int left = sx;
    while (left > 0 && row[left - 1] != b) --left;
    const int right = find_colour(row, sx, w, b) - 1;
    // A run that already had the paint colour throughout is not followed.
    if (!paint_run(row, left, right, p)) return;
    changed();

    std::vector<Run> pending{{sy, left, right}};
    while (!pending.empty()) {
        const Run run = pending.back();
        pending.pop_back();
        for (int ny : {run.y - 1, run.y + 1}) {
            if (ny < 0 || ny >= height_) continue;
            uint8_t* next = row_of(ny);
            // The runs of the next row that share a column with this one.
            for (int x = find_other(next, run.left, run.right + 1, b); x <= run.right;
                 x = find_other(next, x, run.right + 1, b)) {
                int l = x;
                while (l > 0 && next[l - 1] != b) --l;
                const int r = find_colour(next, x, w, b) - 1;
                if (paint_run(next, l, r, p)) pending.push_back({ny, l, r});
                x = r + 2;  // r + 1 is border or off the screen
            }
        }
    }
}

}  // namespace vmf
