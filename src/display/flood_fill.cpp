// Scanline flood fill: runs of a row bounded by the border colour, spreading to
// the runs directly above and below (4-connected, so diagonal gaps of a line
// or an ellipse do not let the paint through).
#include <algorithm>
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

// Paints a run; tells whether any of its pixels had another colour before.
bool paint_run(uint8_t* row, int left, int right, uint8_t paint) {
    uint8_t* const end = row + right + 1;
    const bool changes =
        std::find_if(row + left, end, [paint](uint8_t v) { return v != paint; }) != end;
    if (changes) std::memset(row + left, paint, right - left + 1);
    return changes;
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
    int left = sx, right = sx;
    while (left > 0 && row[left - 1] != b)
        --left;
    while (right < w - 1 && row[right + 1] != b)
        ++right;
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
            int x = run.left;
            while (x <= run.right) {
                if (next[x] == b) {
                    ++x;
                    continue;
                }
                int l = x, r = x;
                while (l > 0 && next[l - 1] != b)
                    --l;
                while (r < w - 1 && next[r + 1] != b)
                    ++r;
                if (paint_run(next, l, r, p)) pending.push_back({ny, l, r});
                x = r + 2;  // r + 1 is border or off the screen
            }
        }
    }
}

}  // namespace vmf
