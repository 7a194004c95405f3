#include "screens/range/range_rules.h"

#include <algorithm>
#include <utility>

#include "display/display.h"

namespace vmf {

int range_note_y(StaffPosition position) {
    float y = static_cast<float>(position) * 2.51f;
    y = y + 3.0f;
    return nearest(y);
}

StaffPosition drag_position(RangeEnd end, int mouse_x) {
    // Integer division cuts towards zero, so a little left of the first key
    // still reads as key 0.
    StaffPosition p = 31 - (drag_offset(end) + mouse_x - 35) / 18;
    // Mended: an end dragged past the keyboard stays on its first or last key.
    return std::clamp(p, kHighestRangePosition, kLowestRangePosition);
}

RangeClickArea range_click_area(int x, int y, const NoteRange& range) {
    if (y > 9 && y < 39 && x > 18 && x < 300) return RangeClickArea::title;
    if (y > 180 && y < 197 && x > 480 && x < 600) return RangeClickArea::return_box;
    if (y > 180 && y < 197 && x > 38 && x < 148) return RangeClickArea::help;
    if (y > 127 && y < 154) {
        int x_low = low_arrow_x(range.bottom);
        int x_high = high_arrow_x(range.top);
        if (x >= 2 * x_low && x <= 2 * x_low + 14) return RangeClickArea::low_arrows;
        if (x >= 2 * x_high - 14 && x <= 2 * x_high) return RangeClickArea::high_arrows;
    }
    return RangeClickArea::none;
}

NoteRange ordered_range(NoteRange range) {
    if (range.top > range.bottom) std::swap(range.top, range.bottom);
    return range;
}

ClefMode clef_for_range(const NoteRange& range) {
    if (range.bottom > 19 && range.top > 12) return bass_clef_mode;
    if (range.bottom < 20 && range.top < 20) return treble_clef_mode;
    return both_clefs_mode;  // bottom > 19 and top < 13
}

void choose_clef_from_range(SessionState& s) { s.clef_mode = clef_for_range(s.note_range); }

}  // namespace vmf
