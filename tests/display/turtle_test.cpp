/*
 * Runs turtle strings and compares the whole picture with one drawn by draw_line from a list of
 * expected segments. Both helpers start from a new Display in the same mode, so any pixel too many
 * or too few shows up. The pen position is checked as well, since a blind move leaves no other
 * trace. One test combines an outline with flood_fill, because the fill depends on the outline
 * having no gaps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/display.h"
#include "picture_probe.h"

namespace vmf {
namespace {

struct Segment {
    int x1, y1, x2, y2;
};

// The picture the segments give when drawn one by one with draw_line.
std::vector<uint8_t> segments_picture(const std::vector<Segment>& segments, int colour) {
    Display d;
    d.set_display_mode(DisplayMode::low16);
    for (const Segment& s : segments) {
        d.draw_line({float(s.x1), float(s.y1)}, {float(s.x2), float(s.y2)}, colour);
    }
    return testing::snapshot(d);
}

Display turtle_from(int x, int y, int colour, std::string_view turtle) {
    Display d;
    d.set_display_mode(DisplayMode::low16);
    d.set_colours(colour);
    // Plotting puts the pen at (x, y), where the string starts. Colour 0 leaves no mark on the new
    // black picture, which would otherwise differ from the segments' picture.
    d.plot_point({float(x), float(y)}, 0);
    d.run_turtle_string(turtle);
    return d;
}

TEST(DisplayTurtle, TheProgramsStringsDrawTheirSegments) {
    struct Case {
        const char* turtle;
        std::vector<Segment> segments;  // from (x0, y0) = (50, 60)
        int end_x, end_y;
    };
    // In the third case the pen goes (50, 60), (56, 60), (55, 59), (53, 58); BM+2,3 then takes it
    // to (55, 61) without a line, so the next segment starts there.
    const Case cases[] = {
        {"M+4,0 M+1,1 M+0,2 M-1,1 M-4,0 M-1,-1 M+0,-2",
         {{50, 60, 54, 60},
          {54, 60, 55, 61},
          {55, 61, 55, 63},
          {55, 63, 54, 64},
          {54, 64, 50, 64},
          {50, 64, 49, 63},
          {49, 63, 49, 61}},
         49,
         61},
        {"M+4,0 M+1,1 M+0,1 M-1,1 M-4,0 M-1,-1 M+0,-1",
         {{50, 60, 54, 60},
          {54, 60, 55, 61},
          {55, 61, 55, 62},
          {55, 62, 54, 63},
          {54, 63, 50, 63},
          {50, 63, 49, 62},
          {49, 62, 49, 61}},
         49,
         61},
        {"M+6,+0 M-1,-1 M-2,-1 BM+2,3 M-1,0 M-1,1",
         {{50, 60, 56, 60}, {56, 60, 55, 59}, {55, 59, 53, 58}, {55, 61, 54, 61}, {54, 61, 53, 62}},
         53,
         62},
        {"M-6,+0 M+2,-1 M+1,-1 BM-2,3 M+1,0 M+1,1",
         {{50, 60, 44, 60}, {44, 60, 46, 59}, {46, 59, 47, 58}, {45, 61, 46, 61}, {46, 61, 47, 62}},
         47,
         62},
    };
    for (const Case& c : cases) {
        const Display d = turtle_from(50, 60, 9, c.turtle);
        EXPECT_EQ(testing::snapshot(d), segments_picture(c.segments, 9)) << c.turtle;
        EXPECT_EQ(d.pen_x(), c.end_x) << c.turtle;
        EXPECT_EQ(d.pen_y(), c.end_y) << c.turtle;
    }
}

TEST(DisplayTurtle, MarkerOutlineIsClosedForTheFill) {
    Display d;
    d.set_display_mode(DisplayMode::low16);
    d.fill_box({0, 0}, {319, 199}, 15);
    d.set_colours(0);
    d.plot_point({2, 1});
    // From (2, 1) the outline runs round to (1, 2), which meets the start only diagonally. The
    // fill must therefore not step diagonally, or it would leak from (2, 2) to (1, 1). Inside are
    // x 2 to 6 and y 2 to 4, the 5 * 3 pixels counted.
    d.run_turtle_string("M+4,0 M+1,1 M+0,2 M-1,1 M-4,0 M-1,-1 M+0,-2");
    d.flood_fill({3, 3}, 14, 0);
    EXPECT_EQ(testing::count_of(d, 14), 5 * 3);
    EXPECT_EQ(d.pixel(0, 0), 15);
    EXPECT_EQ(d.pixel(1, 1), 15) << "the rounded corner stays outside";
}

TEST(DisplayTurtle, SignOfXDecidesRelativeMoves) {
    // The plus before x makes y relative too, although the 2 has no sign: 60 + 2 = 62. Without a
    // sign on x, both numbers are absolute.
    const Display down = turtle_from(50, 60, 9, "M+0,2");
    EXPECT_EQ(down.pen_y(), 62);
    EXPECT_EQ(testing::snapshot(down), segments_picture({{50, 60, 50, 62}}, 9));

    const Display absolute = turtle_from(50, 60, 9, "M10,20");
    EXPECT_EQ(absolute.pen_x(), 10);
    EXPECT_EQ(absolute.pen_y(), 20);
    EXPECT_EQ(testing::snapshot(absolute), segments_picture({{50, 60, 10, 20}}, 9));
}

TEST(DisplayTurtle, BlindMoveDrawsNothing) {
    const Display d = turtle_from(50, 60, 9, "BM+5,5 M+1,0");
    EXPECT_EQ(testing::snapshot(d), segments_picture({{55, 65, 56, 65}}, 9));
}

TEST(DisplayTurtle, BlanksAndCaseDoNotMatter) {
    const Display spaced = turtle_from(50, 60, 9, "M+6,+0 M-1,-1 M-2,-1 BM+2,3 M-1,0 M-1,1");
    const Display tight = turtle_from(50, 60, 9, "M+6,+0M-1,-1M-2,-1BM+2,3M-1,0M-1,1");
    // Blanks and tabs may stand even between B and M, or between a sign and its number.
    const Display loose =
        turtle_from(50, 60, 9, " m + 6 , + 0\tm-1,-1  M-2,-1 b m+2,3 M-1,0 M-1, 1 ");
    EXPECT_EQ(testing::snapshot(spaced), testing::snapshot(tight));
    EXPECT_EQ(testing::snapshot(spaced), testing::snapshot(loose));
    EXPECT_EQ(loose.pen_x(), 53);
    EXPECT_EQ(loose.pen_y(), 62);
}

TEST(DisplayTurtle, StopsAtWhatItDoesNotKnow) {
    // What was drawn before the unknown letter stays, and the valid move after it is not carried
    // out.
    const Display d = turtle_from(50, 60, 9, "M+4,0 X M+1,1");
    EXPECT_EQ(testing::snapshot(d), segments_picture({{50, 60, 54, 60}}, 9));
    // A number that is too long stops the string as well: the pen stays where it was instead of
    // moving to a clipped position.
    const Display long_number = turtle_from(50, 60, 9, "M+123456,0");
    EXPECT_EQ(long_number.pen_x(), 50);
}

}  // namespace
}  // namespace vmf
