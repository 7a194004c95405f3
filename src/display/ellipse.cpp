// Circles, ellipses and arcs: a midpoint circle whose offsets are scaled on one
// axis, with arc positions counted along the circle to pick the pixels of an arc.
#include <algorithm>
#include <cmath>

#include "display/display.h"
#include "display/pixel_coordinate.h"

namespace vmf {

namespace {

// One of the eight pixels each traced (a, b) gives. The offset takes a or b
// for dx and dy with a sign; the arc position is base·L + sign·a.
struct Octant {
    bool dx_is_b;
    int dx_sign;
    bool dy_is_b;
    int dy_sign;
    int base;  // multiple of L
    int a_sign;
};

constexpr Octant kOctants[8] = {
    {true, +1, false, -1, 0, +1},  // (B, -A)    at A
    {false, +1, true, -1, 2, -1},  // (A, -B)    at 2L - A
    {false, -1, true, -1, 2, +1},  // (-A, -B)   at 2L + A
    {true, -1, false, -1, 4, -1},  // (-B, -A)   at 4L - A
    {true, -1, false, +1, 4, +1},  // (-B, A)    at 4L + A
    {false, -1, true, +1, 6, -1},  // (-A, B)    at 6L - A
    {false, +1, true, +1, 6, +1},  // (A, B)     at 6L + A
    {true, +1, false, +1, 8, -1},  // (B, A)     at 8L - A
};

// The arc position of an angle on a circle of radius r: which octant the
// angle lies in, then the distance along it measured by sine or cosine.
int arc_position(float theta, int r, int L) {
    const int n = std::clamp(static_cast<int>(theta * 1.2732394933700562f), 0, 7);
    const int k = 2 * ((n + 1) / 2);
    const bool by_sine = n == 0 || n == 3 || n == 4 || n == 7;
    const float t = by_sine ? std::fabs(std::sin(theta)) : std::fabs(std::cos(theta));
    const float along = static_cast<float>(k * L);
    const float rt = static_cast<float>(r) * t;
    return nearest(n % 2 == 0 ? along + rt : along - rt);
}

}  // namespace

void Display::draw_ellipse(Point centre, float radius, int colour, std::optional<float> aspect) {
    ellipse(centre, radius, colour, nullptr, aspect);
}

void Display::draw_arc(Point centre, float radius, int colour, Arc arc,
                       std::optional<float> aspect) {
    ellipse(centre, radius, colour, &arc, aspect);
}

void Display::ellipse(Point centre, float radius, int colour, const Arc* arc,
                      std::optional<float> aspect) {
    const int cx = to_pixel(centre.x), cy = to_pixel(centre.y);
    pen_x_ = cx;
    pen_y_ = cy;
    changed();
    const int r = std::min(nearest(radius), kFarOffScreen);
    if (r < 0) return;

    // An aspect up to 1 flattens the vertical offsets, one above 1 narrows the
    // horizontal ones; the mode's default flattens the vertical ones.
    int q = default_aspect_q();
    bool scale_x = false;
    if (aspect) {
        scale_x = *aspect > 1.0f;
        q = scale_x ? nearest(256.0f / *aspect) : nearest(256.0f * *aspect);
        q = std::clamp(q, 0, 256);
    }
    auto scaled = [q](int64_t v) { return static_cast<int>((q * v + 128) / 256); };

    const int L = nearest(static_cast<float>(r) * 0.7071067690849304f);
    const int from = arc ? arc_position(arc->start, r, L) : 0;
    const int to = arc ? arc_position(arc->end, r, L) : 0;
    auto on_arc = [&](int position) {
        if (!arc) return true;
        if (to >= from) return from <= position && position <= to;
        return position <= to || position >= from;  // the arc runs through angle 0
    };

    const uint8_t c = colour_value(colour);
    auto emit = [&](int a, int b) {
        const int ax = scale_x ? scaled(a) : a, bx = scale_x ? scaled(b) : b;
        const int ay = scale_x ? a : scaled(a), by = scale_x ? b : scaled(b);
        for (const Octant& o : kOctants) {
            if (!on_arc(o.base * L + o.a_sign * a)) continue;
            set_pixel(cx + o.dx_sign * (o.dx_is_b ? bx : ax),
                      cy + o.dy_sign * (o.dy_is_b ? by : ay), c);
        }
    };

    // Midpoint circle over one octant, from the right-hand end of the horizontal axis.
    int a = 0, b = r, d = 1 - r;
    for (;;) {
        emit(a, b);
        if (a >= b) break;
        if (d >= 0) {
            d = d + 2 - 2 * b;
            b = b - 1;
        }
        d = d + 2 * a + 3;
        a = a + 1;
    }
}

}  // namespace vmf
