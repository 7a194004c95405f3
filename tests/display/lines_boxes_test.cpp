/*
 * Checks the rounding of real coordinates and the points, lines and boxes built on it, mostly by
 * counting pixels of a colour and reading single ones. Two rules run through the tests: clipping
 * leaves the visible pixels where the whole shape would have them, and the pen moves to the last
 * point given even if that lies off the screen. The pen matters because later lines can start from
 * it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/display.h"
#include "picture_probe.h"

namespace vmf {
namespace {

using testing::bounds_of;
using testing::count_of;
using testing::pixels_of;

// Starts its tests on a blank 320 x 200 screen; plain Display objects made inside them start in
// 640 x 350.
struct DisplayLines : ::testing::Test {
    Display d;
    void SetUp() override { d.set_display_mode(DisplayMode::low16); }
};

TEST(DisplayNearest, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float v;
        int expected;
    };
    // Ties go to the even side for negative values too: -1.5 and -2.5 both give -2. The values
    // 1.4999999 and 2.5000002 sit one float step from a half and must round as ordinary numbers.
    for (Case c : {Case{2.5f, 2},
                   {3.5f, 4},
                   {0.5f, 0},
                   {-0.5f, 0},
                   {-1.5f, -2},
                   {-2.5f, -2},
                   {1.4999999f, 1},
                   {2.5000002f, 3},
                   {-72.0f, -72},
                   {99.7f, 100}}) {
        EXPECT_EQ(nearest(c.v), c.expected) << c.v;
    }
}

TEST_F(DisplayLines, RealCoordinatesAreRoundedHalvesToEven) {
    // One half goes down and the other up, so rounding both the same way would miss (2, 4).
    d.plot_point({2.5f, 3.5f}, 9);
    EXPECT_EQ(d.pixel(2, 4), 9);
    EXPECT_EQ(count_of(d, 9), 1);
    EXPECT_EQ(d.pen_x(), 2);
    EXPECT_EQ(d.pen_y(), 4);
}

TEST_F(DisplayLines, LinesSetBothEndsAndOnePixelPerStep) {
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {{5, 5, 5, 5},    {0, 0, 10, 0},   {3, 20, 3, 2},  {0, 0, 9, 9},
                          {10, 3, 40, 11}, {40, 11, 10, 3}, {7, 50, 2, 90}, {100, 100, 91, 96}};
    for (const Case& c : cases) {
        d.clear_screen();
        d.draw_line({float(c.x1), float(c.y1)}, {float(c.x2), float(c.y2)}, 12);
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        EXPECT_EQ(d.pixel(c.x1, c.y1), 12);
        EXPECT_EQ(d.pixel(c.x2, c.y2), 12);
        // The longer side sets the number of steps. From (10, 3) to (40, 11) that is 30, giving 31
        // pixels in a box 31 wide and 9 high.
        const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        EXPECT_EQ(count_of(d, 12), steps + 1);
        const testing::Bounds b = bounds_of(d, 12);
        EXPECT_EQ(b.width(), std::abs(c.x2 - c.x1) + 1);
        EXPECT_EQ(b.height(), std::abs(c.y2 - c.y1) + 1);
        // 8-connected: every pixel but the ends has a neighbour on both sides.
        for (auto [x, y] : pixels_of(d, 12)) {
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                // Some lines run along the screen edge, where this looks outside the picture;
                // pixel() gives -1 there, which does not count as 12.
                for (int dx = -1; dx <= 1; ++dx)
                    neighbours += (dx || dy) && d.pixel(x + dx, y + dy) == 12;
            }
            const bool end = (x == c.x1 && y == c.y1) || (x == c.x2 && y == c.y2);
            // A line of a single pixel has no neighbours at all, so it is left out. Elsewhere a
            // third neighbour would mean a thick corner and a missing one a gap.
            if (steps > 0) {
                EXPECT_EQ(neighbours, end ? 1 : 2) << x << "," << y;
            }
        }
        EXPECT_EQ(d.pen_x(), c.x2);
        EXPECT_EQ(d.pen_y(), c.y2);
    }
}

TEST_F(DisplayLines, ALineIsTheSameWhicheverEndComesFirst) {
    d.draw_line({10, 3}, {41, 12}, 1);
    Display back;
    back.set_display_mode(DisplayMode::low16);
    // Swapping the ends must not move a pixel between them; the snapshots compare pixels and leave
    // out the pen, which ends elsewhere.
    back.draw_line({41, 12}, {10, 3}, 1);
    EXPECT_EQ(testing::snapshot(d), testing::snapshot(back));
}

// The visible part of a clipped line is exactly that part of the whole line:
// drawn on the 640 x 350 screen, shifted so that it fits, and cut out.
TEST_F(DisplayLines, ClippedLinesKeepTheirPixels) {
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {{-150, -70, 470, 270},
                          {-100, 250, 420, -50},
                          {-3, 17, 330, 160},
                          {160, -75, 200, 274},
                          {470, 100, -150, 101}};
    // Whole-pixel shifts keep the slope and the rounding unchanged. The line from (160, -75) to
    // (200, 274) then covers rows 0 to 349, exactly the height of the big screen.
    constexpr int kShiftX = 160, kShiftY = 75;
    for (const Case& c : cases) {
        d.clear_screen();
        d.draw_line({float(c.x1), float(c.y1)}, {float(c.x2), float(c.y2)}, 7);
        Display big;
        big.draw_line({float(c.x1 + kShiftX), float(c.y1 + kShiftY)},
                      {float(c.x2 + kShiftX), float(c.y2 + kShiftY)}, 7);
        int mismatches = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x)
                mismatches += d.pixel(x, y) != big.pixel(x + kShiftX, y + kShiftY);
        }
        EXPECT_EQ(mismatches, 0) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // Guards against a match between two blank pictures.
        EXPECT_GT(count_of(d, 7), 0);
    }
}

TEST_F(DisplayLines, LinesFarOffTheScreenAreClipped) {
    d.draw_line({-1e6f, 100}, {1e6f, 100}, 5);
    EXPECT_EQ(count_of(d, 5), 320);
    d.clear_screen();
    // Both ends are exact as floats, so the line stays on the true diagonal. A product of two such
    // lengths, 2e7 x 2e7, is far beyond 32 bits, which matters to anyone changing the clipping
    // arithmetic.
    d.draw_line({-1e7f, -1e7f}, {1e7f, 1e7f}, 5);
    EXPECT_EQ(count_of(d, 5), 200);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(d.pixel(i, i), 5);
    d.clear_screen();
    // Its rows overlap the screen but its columns stay left of 0, so the test for being outside
    // has to look at both directions.
    d.draw_line({-50, -50}, {-10, 300}, 5);
    EXPECT_EQ(count_of(d, 5), 0);
}

TEST_F(DisplayLines, LineFromThePenContinuesWhereTheLastEnded) {
    d.draw_line({10, 10}, {20, 10}, 3);
    d.draw_line_by(0, 5, 3);
    for (int y = 10; y <= 15; ++y) EXPECT_EQ(d.pixel(20, y), 3);
    EXPECT_EQ(d.pen_x(), 20);
    EXPECT_EQ(d.pen_y(), 15);
    d.draw_line_to({25, 15}, 3);
    EXPECT_EQ(d.pixel(25, 15), 3);
    // The first line has 11 pixels. The two that follow start on a pixel already drawn, so they
    // add 5 each.
    EXPECT_EQ(count_of(d, 3), 11 + 5 + 5);
    EXPECT_EQ(d.pen_x(), 25);
}

TEST_F(DisplayLines, BoxOutlineHasItsFourEdgesClippedOneByOne) {
    d.draw_box({30, 40}, {10, 20}, 2);
    // Two edges of 21 pixels include the corners, so the other two add 19 each. The pen goes to
    // the second corner as given, not to the larger one.
    EXPECT_EQ(count_of(d, 2), 2 * 21 + 2 * 19);
    EXPECT_EQ(d.pixel(20, 30), 0);
    EXPECT_EQ(d.pen_x(), 10);
    EXPECT_EQ(d.pen_y(), 20);

    d.clear_screen();
    d.draw_box({-5, -5}, {10, 10}, 2);
    // Only the right and bottom edges are visible, 11 pixels each with (10, 10) shared. Moving the
    // corners onto the screen first would draw false edges through (0, 0).
    EXPECT_EQ(count_of(d, 2), 11 + 11 - 1);
    EXPECT_EQ(d.pixel(10, 0), 2);
    EXPECT_EQ(d.pixel(0, 10), 2);
    EXPECT_EQ(d.pixel(0, 0), 0);
}

TEST_F(DisplayLines, FillBoxToTheRightEdgeIsClipped) {
    d.fill_box({224, 0}, {320, 24}, 15);
    // Columns 224 to 319 make 96 and rows 0 to 24 make 25, as both corners belong to the box. The
    // pen keeps the unclipped 320.
    EXPECT_EQ(count_of(d, 15), 96 * 25);
    const testing::Bounds b = bounds_of(d, 15);
    EXPECT_EQ(b.left, 224);
    EXPECT_EQ(b.right, 319);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.bottom, 24);
    EXPECT_EQ(d.pen_x(), 320);
    EXPECT_EQ(d.pen_y(), 24);
}

TEST_F(DisplayLines, FillBoxTakesCornersInAnyOrderAndSkipsWhatIsOutside) {
    d.fill_box({20, 30}, {10, 25}, 4);
    EXPECT_EQ(count_of(d, 4), 11 * 6);
    // These two boxes lie wholly to the right and left of the screen. Clamping their corners would
    // leave a stripe in column 319 or 0.
    d.fill_box({330, 10}, {400, 20}, 6);
    d.fill_box({-40, -40}, {-1, 300}, 6);
    EXPECT_EQ(count_of(d, 6), 0);
}

TEST_F(DisplayLines, PointOffTheScreenDrawsNothingButMovesThePen) {
    d.plot_point({-3, 500}, 9);
    EXPECT_EQ(count_of(d, 9), 0);
    EXPECT_EQ(d.pen_x(), -3);
    EXPECT_EQ(d.pen_y(), 500);
    d.plot_point({319, 199});
    EXPECT_EQ(d.pixel(319, 199), 15) << "the foreground colour where none is given";
}

}  // namespace
}  // namespace vmf
