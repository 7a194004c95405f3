// Small helpers for driving and reading the note range screen in tests.
#pragma once

#include <string>

#include "host/picture.h"
#include "screens/range/range_rules.h"

namespace vmf::test {

// Mouse x that puts a drag pointer's vertical line in the middle of the key
// of `position`.
constexpr int low_drag_x(StaffPosition position) { return 2 * (15 + 9 * (31 - position)); }
constexpr int high_drag_x(StaffPosition position) { return 2 * (10 + 9 * (31 - position)); }

// Mouse x of a click on the arrow set of an end.
constexpr int low_grip_x(StaffPosition bottom) { return 2 * low_arrow_x(bottom) + 2; }
constexpr int high_grip_x(StaffPosition top) { return 2 * high_arrow_x(top) - 2; }
inline constexpr int kArrowGripY = 140;

// The yellow inside of the note of `position` on the small staff.
inline bool range_note_shown(const Picture& picture, StaffPosition position) {
    return picture.pixel(278, range_note_y(position) + 1) == 14;
}

// How many pixels of `colour` lie in the rectangle (edges included).
inline int count_colour(const Picture& picture, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) n += picture.pixel(x, y) == colour;
    }
    return n;
}

// The arrow shafts of both ends stand on rows 136, 142 and 148.
inline bool arrow_shafts_at(const Picture& picture, int x_low, int x_high) {
    for (int y : {136, 142, 148}) {
        for (int i = 0; i <= 6; ++i) {
            if (picture.pixel(x_low + i, y) != 9 || picture.pixel(x_high - i, y) != 9) return false;
        }
    }
    return true;
}

inline std::string str(int v) { return std::to_string(v); }

}  // namespace vmf::test
