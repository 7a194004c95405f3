/*
 * Checks circles, ellipses and arcs by the pixels they leave: their bounds, symmetry, clipping and
 * the angles an arc covers. Most arc tests draw the full ellipse on a second screen with the same
 * centre, radius and aspect, then compare the two pictures. Angles are in radians and run
 * counter-clockwise from the right-hand end of the axis.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "display/display.h"
#include "picture_probe.h"

namespace vmf {
namespace {

using testing::bounds_of;
using testing::count_of;
using testing::pixels_of;

// The float nearest to two pi, which lies slightly above the true value.
constexpr float kTwoPi = 6.2831854820251465f;

Display screen(DisplayMode mode) {
    Display d;
    d.set_display_mode(mode);
    return d;
}

// Angle of a pixel seen from the centre, counter-clockwise on the screen, 0 to 2 pi.
double angle_of(int dx, int dy) {
    // Screen y grows downwards, so dy is negated to make angles run counter-clockwise. A pixel
    // straight below the centre has dx 0 and dy 1: atan2 gives -pi/2, and adding a full turn makes
    // it 3 pi/2.
    const double a = std::atan2(-dy, dx);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

// The radius is rounded with halves going to the even neighbour, so 2.5 becomes 2 and the width is
// 2 x 2 + 1 = 5. Rounding halves up would give 3 and a width of 7.
TEST(DisplayEllipse, RadiusTwoAndAHalfDrawsRadiusTwo) {
    Display half = screen(DisplayMode::low16), two = screen(DisplayMode::low16);
    half.draw_ellipse({50, 50}, 2.5f, 4);
    two.draw_ellipse({50, 50}, 2.0f, 4);
    EXPECT_EQ(testing::snapshot(half), testing::snapshot(two));
    EXPECT_EQ(bounds_of(half, 4).width(), 5);
    EXPECT_EQ(count_of(half, 4), 12);
}

TEST(DisplayEllipse, AspectAndModeSetTheSize) {
    struct Case {
        DisplayMode mode;
        float radius;
        std::optional<float> aspect;
        int width, height;
    };
    const Case cases[] = {
        {DisplayMode::low16, 14, 0.7f, 29, 21},           // the faces: q 179 on the vertical
        {DisplayMode::low16, 40, 1.2f, 67, 81},           // q 213 on the horizontal
        {DisplayMode::low16, 40, std::nullopt, 81, 67},   // default 213 on the vertical
        {DisplayMode::high16, 40, std::nullopt, 81, 59},  // default 187
        {DisplayMode::low16, 10, 0.5f, 21, 11},          {DisplayMode::low16, 10, 1.0f, 21, 21},
        {DisplayMode::low16, 8, 1.25f, 13, 17},  // q 205: (205 * 8 + 128) / 256 = 6
        {DisplayMode::low16, 0, std::nullopt, 1, 1},
    };
    for (const Case& c : cases) {
        Display d = screen(c.mode);
        d.draw_ellipse({100, 100}, c.radius, 9, c.aspect);
        const testing::Bounds b = bounds_of(d, 9);
        SCOPED_TRACE(::testing::Message()
                     << "radius " << c.radius << " aspect " << c.aspect.value_or(-1));
        EXPECT_EQ(b.width(), c.width);
        EXPECT_EQ(b.height(), c.height);
        // With the centre at 100, the left and right ends lie equally far from it when they add up
        // to 200; the same goes for top and bottom.
        EXPECT_EQ(b.left + b.right, 200) << "centred";
        EXPECT_EQ(b.top + b.bottom, 200) << "centred";
        EXPECT_EQ(d.pen_x(), 100);
        EXPECT_EQ(d.pen_y(), 100);
    }
}

TEST(DisplayEllipse, IsSymmetricAboutBothAxes) {
    for (std::optional<float> aspect :
         {std::optional<float>{}, std::optional{0.7f}, std::optional{1.3f}}) {
        Display d = screen(DisplayMode::low16);
        d.draw_ellipse({100, 100}, 33, 2, aspect);
        // Without this guard an empty picture would pass, since the loop would have nothing to
        // check.
        ASSERT_GT(pixels_of(d, 2).size(), 100u) << "an outline of radius 33 was drawn";
        for (auto [x, y] : pixels_of(d, 2)) {
            EXPECT_EQ(d.pixel(200 - x, y), 2);
            EXPECT_EQ(d.pixel(x, 200 - y), 2);
        }
    }
}

TEST(DisplayArc, FromFiveAndAHalfToPointSixRunsThroughAngleZero) {
    Display arc = screen(DisplayMode::high16), full = screen(DisplayMode::high16);
    // The start is greater than the end, so the arc goes on from 5.5 past a full turn to 0.6
    // instead of covering the long way between them.
    arc.draw_arc({200, 150}, 30, 5, {5.5f, 0.6f}, 1.0f);
    full.draw_ellipse({200, 150}, 30, 5, 1.0f);
    EXPECT_EQ(arc.pixel(230, 150), 5) << "the right-hand end of the axis is on the arc";
    EXPECT_EQ(arc.pixel(170, 150), 0);
    for (auto [x, y] : pixels_of(full, 5)) {
        const double a = angle_of(x - 200, y - 150);
        // At radius 30 one pixel spans about 1/30 = 0.033 radians. The gap of 0.05 on either side
        // of both ends leaves out pixels whose membership depends on rounding.
        if (a < 0.55 || a > 5.55) {
            EXPECT_EQ(arc.pixel(x, y), 5) << a;
        }
        if (a > 0.65 && a < 5.45) {
            EXPECT_EQ(arc.pixel(x, y), 0) << a;
        }
    }
}

// A quarter turn must end at the top of the ellipse whatever the aspect. Angles measured on the
// squeezed shape would shift the ends of other arcs, so they are taken on the circle before
// scaling.
TEST(DisplayArc, AnglesAreThoseOfTheUnscaledCircle) {
    for (std::optional<float> aspect :
         {std::optional<float>{}, std::optional{0.5f}, std::optional{1.3f}}) {
        Display arc = screen(DisplayMode::low16), full = screen(DisplayMode::low16);
        arc.draw_arc({100, 100}, 20, 3, {0.0f, std::numbers::pi_v<float> / 2}, aspect);
        full.draw_ellipse({100, 100}, 20, 3, aspect);
        const testing::Bounds whole = bounds_of(full, 3);
        const testing::Bounds quarter = bounds_of(arc, 3);
        EXPECT_EQ(quarter.left, 100);
        EXPECT_EQ(quarter.bottom, 100);
        EXPECT_EQ(quarter.right, whole.right) << "starts at the right-hand end";
        EXPECT_EQ(quarter.top, whole.top) << "ends at the top";
        for (auto [x, y] : pixels_of(full, 3)) {
            // Both axes are included, so the end pixels at angle 0 and a quarter turn must be
            // drawn too.
            if (x >= 100 && y <= 100) {
                EXPECT_EQ(arc.pixel(x, y), 3) << x << "," << y;
            }
        }
    }
}

TEST(DisplayArc, FullTurnDrawsTheWholeEllipse) {
    Display arc = screen(DisplayMode::low16), full = screen(DisplayMode::low16);
    // The end must count as a full turn. Reduced to an angle near 0 it would meet the start and
    // leave little more than a dot.
    arc.draw_arc({100, 100}, 27, 3, {0.0f, kTwoPi});
    full.draw_ellipse({100, 100}, 27, 3);
    EXPECT_EQ(testing::snapshot(arc), testing::snapshot(full));
}

TEST(DisplayArc, ArcPositionsOfTheEightOctants) {
    // Radius 10: L = 7. Each arc covers one octant's positions, so the arcs
    // between consecutive eighths of a turn, drawn one by one, meet without
    // gaps and together give the circle.
    Display parts = screen(DisplayMode::low16), full = screen(DisplayMode::low16);
    for (int k = 0; k < 8; ++k) {
        const float from = kTwoPi * k / 8, to = kTwoPi * (k + 1) / 8;
        parts.draw_arc({60, 60}, 10, 6, {from, to}, 1.0f);
    }
    full.draw_ellipse({60, 60}, 10, 6, 1.0f);
    EXPECT_EQ(testing::snapshot(parts), testing::snapshot(full));

    Display top = screen(DisplayMode::low16);
    // Equal start and end mean one position, not a full turn.
    top.draw_arc({60, 60}, 10, 6, {1.5707964f, 1.5707964f}, 1.0f);  // position 2L only
    EXPECT_EQ(top.pixel(60, 50), 6);
    EXPECT_EQ(count_of(top, 6), 1);
}

TEST(DisplayEllipse, CentresFarOffTheScreenClipPixelByPixel) {
    // The same circle on the big screen, shifted so it is almost all on it.
    Display d = screen(DisplayMode::low16);
    Display big = screen(DisplayMode::high16);
    // Aspect 1 is given on both screens because their default aspects differ and would produce
    // different shapes.
    d.draw_ellipse({-72, 100}, 120, 8, 1.0f);
    // The shift puts the centre at (128, 175), so the circle spans x 8 to 248 and y 55 to 295 and
    // nothing of it is clipped on the big screen.
    big.draw_ellipse({-72 + 200, 100 + 75}, 120, 8, 1.0f);
    int mismatches = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) mismatches += d.pixel(x, y) != big.pixel(x + 200, y + 75);
    }
    EXPECT_EQ(mismatches, 0);
    // Two blank areas would match as well, so this makes sure that part of the circle was visible.
    EXPECT_GT(count_of(d, 8), 100);
    EXPECT_EQ(d.pen_x(), -72);

    Display gone = screen(DisplayMode::low16);
    // Reaches no further than x and y -400, so no pixel may appear, not even one pushed to the
    // edge.
    gone.draw_ellipse({-500, -500}, 100, 8);
    EXPECT_EQ(count_of(gone, 8), 0);
}

}  // namespace
}  // namespace vmf
