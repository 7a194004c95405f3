#include "staff/key_signature.h"

#include "staff/drawing_steps.h"

namespace vmf {

namespace {

using namespace steps;

// Relative to the sign's (x, y). Two slanted bars, each outlined and then
// filled, crossed by two vertical strokes; the strokes cut each bar into three
// parts and a staff line through a bar makes more, which the extra seeds reach.
constexpr DrawingStep kSharpSign[] = {
    line({-5, 27}, {-5, -24}),  // vertical strokes
    line({5, 24}, {5, -27}),
    line({-9, -8}, {9, -14}),  // bar edges
    line({-9, 14}, {9, 8}),
    line({-9, -5}, {9, -11}),
    line({-9, 11}, {9, 5}),
    line({-9, -8}, {-9, -5}),  // bar ends
    line({-9, 14}, {-9, 11}),
    line({9, -14}, {9, -11}),
    line({9, 8}, {9, 5}),
    fill({{3, 8}, {3, -11}, {-3, 11}, {-3, -8}}),
    // Mended: (7, 7) reaches the lower bar's right part; at (7, 6), where the
    // old program put it, the seed lies on the bar's upper edge and leaves that part white.
    fill({{-7, -8}, {-7, 12}, {7, -12}, {7, 7}}),
};

// A stem with a bowl at its foot; only the bowl's thick right side is filled,
// its inside stays white.
constexpr DrawingStep kFlatSign[] = {
    line({-6, -35}, {-6, 10}),        // stem
    arc({1, -2}, 8, 0, 2.8f, 1.25f),  // outer edge of the bowl
    arc({-1, -4}, 5, 0, 2),           // inner edge
    arc({-8, -12}, 22, 4.9f, 5.9f, 1.3f),
    arc({-8, -5}, 15, 5.3f, 6, 1.1f),
    arc({-8, -5}, 15, 5.3f, 6.28f, 1.2f),
    fill({{5, -2}}),
};

}  // namespace

Point sharp_sign_place(int clef, int k) {
    int base = clef == treble_clef ? 50 : 70;
    return {static_cast<float>(18 * k + 65), static_cast<float>((3 * k - 2) % 7 * 10 + base)};
}

Point flat_sign_place(int clef, int k) {
    int base = clef == treble_clef ? 70 : 90;
    return {static_cast<float>(18 * k + 65), static_cast<float>((4 * k - 1) % 7 * 10 + base)};
}

void draw_sharp_sign(Display& d, Point at, int ink) { draw_steps(d, kSharpSign, ink, at); }

void draw_flat_sign(Display& d, Point at, int ink) { draw_steps(d, kFlatSign, ink, at); }

void draw_key_signature(Display& d, Clef clef, KeySignature key, int ink) {
    if (key.kind == sharp_key) {
        for (int k = 1; k <= key.sharps; ++k) draw_sharp_sign(d, sharp_sign_place(clef, k), ink);
    } else if (key.kind == flat_key) {
        for (int k = 1; k <= key.flats; ++k) draw_flat_sign(d, flat_sign_place(clef, k), ink);
    }
}

}  // namespace vmf
