/*
 * Checks the flood fill against a simple reference fill that visits pixels one at a time, and
 * against fixed pixels where the two are meant to differ. The tests draw an outline, work out the
 * expected picture, run the fill and compare whole snapshots, so a leak far from the seed is
 * noticed as well. Where no border colour is given, the paint colour is the border.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "display/display.h"
#include "picture_probe.h"

namespace vmf {
namespace {

using testing::count_of;

// What a fill must give, found the slow and obvious way: every pixel reachable
// from the seed through up, down, left and right steps without crossing the
// border colour gets the paint colour.
std::vector<uint8_t> expected_fill(const Display& d, int sx, int sy, int paint, int border) {
    std::vector<uint8_t> pixels = testing::snapshot(d);
    const int w = d.width(), h = d.height();
    // Visited pixels need their own marks: when paint and border differ, a painted pixel does not
    // look like a border and would be taken up again without end.
    std::vector<bool> seen(pixels.size());
    std::vector<std::pair<int, int>> todo{{sx, sy}};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        // Neighbours are pushed unchecked and tested here, before the index is formed; x = -1
        // would otherwise land on the last pixel of the row above.
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const size_t i = static_cast<size_t>(y) * w + x;
        if (seen[i] || pixels[i] == border) continue;
        seen[i] = true;
        pixels[i] = static_cast<uint8_t>(paint);
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return pixels;
}

// Gives each test that uses it a fresh, blank 320 x 200 screen.
struct DisplayFloodFill : ::testing::Test {
    Display d;
    void SetUp() override { d.set_display_mode(DisplayMode::low16); }
};

TEST_F(DisplayFloodFill, FillsExactlyTheInsideOfOutlines) {
    struct Case {
        const char* what;
        std::function<void(Display&)> outline;
    };
    const Case cases[] = {
        {"circle",
         [](Display& d) {
             d.draw_ellipse({100, 100}, 14, 1);
         }},
        {"face",
         [](Display& d) {
             d.draw_ellipse({100, 100}, 14, 1, 0.7f);
         }},
        {"tall ellipse",
         [](Display& d) {
             d.draw_ellipse({100, 100}, 40, 1, 1.2f);
         }},
        {"flat ellipse",
         [](Display& d) {
             d.draw_ellipse({100, 100}, 90, 1, 0.25f);
         }},
        {"triangle",
         [](Display& d) {
             d.draw_line({40, 180}, {100, 20}, 1);
             d.draw_line_to({190, 170}, 1);
             d.draw_line_to({40, 180}, 1);
         }},
        {"circle cut off by the edge",
         [](Display& d) {
             // The circle runs from x -20 to 220 and down to y 310, so it is open at the left and
             // bottom and the screen edges have to close it.
             d.draw_ellipse({100, 190}, 120, 1, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        d.clear_screen();
        // Both dots are plotted before the outline, so they cannot punch a hole in it.
        d.plot_point({3, 3}, 6);      // another colour outside: left alone
        d.plot_point({101, 101}, 6);  // and one inside: painted over
        c.outline(d);
        // Must be worked out before the fill, because it starts from the picture as it is now.
        const std::vector<uint8_t> expected = expected_fill(d, 100, 100, 1, 1);
        d.flood_fill({100, 100}, 1);
        EXPECT_EQ(testing::snapshot(d), expected) << c.what;
        EXPECT_EQ(d.pixel(3, 3), 6) << c.what;
        EXPECT_EQ(d.pen_x(), 100);
        EXPECT_EQ(d.pen_y(), 100);
    }
}

TEST_F(DisplayFloodFill, ALineAcrossAnEllipseSplitsItInTwo) {
    d.draw_ellipse({100, 100}, 20, 1);
    // The line sticks out past the ellipse, which spans x 80 to 120, so it closes off both halves
    // at the sides.
    d.draw_line({70, 100}, {130, 100}, 1);
    d.flood_fill({100, 90}, 1);
    EXPECT_EQ(d.pixel(100, 95), 1);
    EXPECT_EQ(d.pixel(100, 105), 0) << "the other half needs its own seed";
    d.flood_fill({100, 105}, 1);
    EXPECT_EQ(d.pixel(100, 105), 1);
    EXPECT_EQ(d.pixel(60, 100), 0);
}

TEST_F(DisplayFloodFill, DoesNotLeakThroughDiagonalSteps) {
    // The pixels of this line touch only at their corners. A fill that also stepped diagonally
    // would slip through to (20, 100); the second line guards (300, 150) in the same way.
    d.draw_line({0, 0}, {199, 199}, 2);
    d.draw_line({319, 3}, {120, 199}, 2);
    d.flood_fill({150, 20}, 2);
    EXPECT_EQ(d.pixel(20, 100), 0);
    EXPECT_EQ(d.pixel(300, 150), 0);
    EXPECT_EQ(d.pixel(150, 100), 2);
}

TEST_F(DisplayFloodFill, SeedOnTheBorderOrOffTheScreenDoesNothing) {
    d.draw_ellipse({100, 100}, 20, 1);
    const std::vector<uint8_t> before = testing::snapshot(d);
    const uint64_t version = d.version();
    // (120, 100) is the right-hand end of the outline, 20 from the centre.
    d.flood_fill({120, 100}, 1);
    d.flood_fill({100, 100}, 4, 0);  // the seed pixel has the border colour 0
    d.flood_fill({-1, 100}, 1);
    d.flood_fill({320, 100}, 1);
    d.flood_fill({100, 200}, 1);
    EXPECT_EQ(testing::snapshot(d), before);
    // The version must stay too, so that a fill without effect does not cause the picture to be
    // presented again.
    EXPECT_EQ(d.version(), version);
    EXPECT_EQ(d.pen_y(), 200) << "the pen still moves to the seed";
}

TEST_F(DisplayFloodFill, BorderColourOtherThanPaintPaintsOverEverythingElse) {
    // The note range screen's marker: an outline in 0 on white, filled with 14.
    d.fill_box({0, 0}, {60, 60}, 15);
    d.draw_box({10, 10}, {50, 50}, 0);
    d.draw_line({20, 30}, {40, 30}, 4);  // not a border: painted over
    const std::vector<uint8_t> expected = expected_fill(d, 30, 20, 14, 0);
    d.flood_fill({30, 20}, 14, 0);
    EXPECT_EQ(testing::snapshot(d), expected);
    // The box edges lie at 10 and 50, leaving 11 to 49 inside, which is 39 pixels each way. The
    // red line's pixels are part of that count.
    EXPECT_EQ(count_of(d, 14), 39 * 39);
    EXPECT_EQ(d.pixel(5, 5), 15);
}

TEST_F(DisplayFloodFill, ARunAlreadyInThePaintColourIsNotFollowed) {
    d.draw_box({0, 0}, {20, 20}, 4);
    // Spans the box from wall to wall, so there is no way round it. The reference fill would walk
    // through this row, which is why the test names its pixels instead of using it.
    d.fill_box({1, 10}, {19, 10}, 14);  // a whole run already in the paint colour
    d.flood_fill({5, 5}, 14, 4);
    EXPECT_EQ(d.pixel(5, 9), 14);
    EXPECT_EQ(d.pixel(5, 11), 0) << "the fill stops at the run it found already painted";
    d.fill_box({1, 12}, {19, 12}, 14);
    // Row 11 now lies between two painted rows, so this fill covers that single row and row 15
    // stays empty.
    d.flood_fill({5, 11}, 14, 4);
    EXPECT_EQ(d.pixel(5, 11), 14);
    EXPECT_EQ(d.pixel(5, 15), 0);
}

TEST_F(DisplayFloodFill, EarlierPaintActsAsBorderWhenBorderIsPaint) {
    d.fill_box({0, 0}, {319, 199}, 0);
    // A wall at column 100 in the paint colour. The fill adds columns 0 to 99, and with the wall
    // itself that makes 101 columns of 200 pixels.
    d.fill_box({100, 0}, {100, 199}, 3);
    d.flood_fill({50, 50}, 3);
    EXPECT_EQ(count_of(d, 3), 101 * 200);
    EXPECT_EQ(d.pixel(200, 50), 0);
}

TEST(DisplayFloodFillScreen, FillsAWholeEmptyScreen) {
    for (DisplayMode mode : {DisplayMode::low16, DisplayMode::high16}) {
        Display d;
        d.set_display_mode(mode);
        // No pixel has colour 9 yet, so nothing but the screen edges stops the fill.
        d.flood_fill({7, 7}, 9);
        EXPECT_EQ(count_of(d, 9), d.width() * d.height());
    }
}

}  // namespace
}  // namespace vmf
