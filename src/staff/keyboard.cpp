#include "staff/keyboard.h"

#include <array>

#include "display/colour_numbers.h"

namespace vmf {

namespace {

struct Box {
    Point from;
    Point to;
};

// Relative to the anchor (x0, y0), in this order; the first box covers the
// blue point plotted at the anchor.
constexpr std::array<Box, 7> kHand{{
    {{0, 0}, {5, 5}},     // back of the hand
    {{0, 4}, {1, -4}},    // raised index finger, tip at y0 - 4
    {{6, 2}, {7, 5}},     // right side
    {{-3, 5}, {-2, 2}},   // left side
    {{-3, 6}, {7, 8}},    // palm
    {{7, 8}, {-2, 10}},   // palm
    {{-1, 10}, {6, 12}},  // wrist
}};

Point at(float x, float y) { return {x, y}; }

}  // namespace

void draw_keyboard(Display& d, const std::array<float, 26>& black_keys, int shift, int ink) {
    float shift_down = 40.0f * static_cast<float>(shift);
    d.fill_box(at(12, 136 + shift_down), at(308, 197 + shift_down), kBlue);
    d.fill_box(at(14, 138 + shift_down), at(306, 195 + shift_down), kGreen);
    d.fill_box(at(16, 140 + shift_down), at(304, 193 + shift_down), kWhite);
    for (int i = 0; i <= 32; ++i) {
        float x = static_cast<float>(16 + 9 * i);
        d.draw_line(at(x, 140 + shift_down), at(x, 193 + shift_down), ink);
    }
    // The black key on the left edge shows only its right part.
    d.fill_box(at(16, 140 + shift_down), at(18, 168 + shift_down), ink);
    for (int j = 1; j <= 22; ++j) {
        float b = black_keys[static_cast<size_t>(j)];
        d.fill_box(at(9 * b + 14, 140 + shift_down), at(9 * b + 18, 168 + shift_down), ink);
    }
}

HandAnchor key_anchor(StaffPosition position, std::string_view accidental) {
    int k = 31 - position;
    int x0 = 9 * k + 20;
    int m = (position + 1) % 7;  // 0 F, 1 E, 2 D, 3 C, 4 B, 5 A, 6 G
    bool sharp = accidental == "#";
    bool flat = accidental == "b";
    // E sharp and B sharp are played on the next white key, F flat and C flat
    // on the previous one.
    bool on_white_neighbour = (sharp && (m == 1 || m == 4)) || (flat && (m == 0 || m == 3));
    if (sharp) x0 += on_white_neighbour ? 9 : 4;
    if (flat) x0 -= on_white_neighbour ? 9 : 5;
    bool on_black_key = (sharp || flat) && !on_white_neighbour;
    return {x0, on_black_key ? 166 : 181};
}

void draw_hand(Display& d, HandAnchor anchor) {
    float x0 = static_cast<float>(anchor.x0);
    float y0 = static_cast<float>(anchor.y0);
    d.plot_point(at(x0, y0), kBlue);
    for (const Box& box : kHand) {
        d.fill_box(at(x0 + box.from.x, y0 + box.from.y), at(x0 + box.to.x, y0 + box.to.y), kBrown);
    }
}

}  // namespace vmf
