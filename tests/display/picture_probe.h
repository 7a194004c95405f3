// Small readers of a Display's picture for the display tests.
#pragma once

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "display/display.h"

namespace vmf::testing {

struct Bounds {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool empty() const { return left > right; }
};

// The smallest rectangle holding every pixel of the colour.
inline Bounds bounds_of(const Display& d, int colour) {
    Bounds b;
    for (int y = 0; y < d.height(); ++y) {
        for (int x = 0; x < d.width(); ++x) {
            if (d.pixel(x, y) != colour) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

inline int count_of(const Display& d, int colour) {
    return static_cast<int>(std::count(d.pixels().begin(), d.pixels().end(), colour));
}

// Every pixel of the colour, as (x, y), row by row.
inline std::vector<std::pair<int, int>> pixels_of(const Display& d, int colour) {
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < d.height(); ++y) {
        for (int x = 0; x < d.width(); ++x) {
            if (d.pixel(x, y) == colour) found.emplace_back(x, y);
        }
    }
    return found;
}

inline std::vector<uint8_t> snapshot(const Display& d) {
    return {d.pixels().begin(), d.pixels().end()};
}

}  // namespace vmf::testing
