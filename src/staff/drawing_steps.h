// Fixed drawings (clefs, signs, flags) kept as tables of steps, so each reads
// line by line like the drawing it makes, and one small loop to walk them.
#pragma once

#include <array>
#include <initializer_list>
#include <span>

#include "display/display.h"

namespace vmf {

enum class StepShape { line, arc, circle, fill, points };

struct DrawingStep {
    StepShape shape = StepShape::points;
    std::array<Point, 4> points{};  // line ends, centre, fill seeds or points
    int count = 0;
    float radius = 0;
    Arc arc{};
    float aspect = 0;  // 0: the mode's default aspect
};

namespace steps {

constexpr DrawingStep line(Point from, Point to) {
    return {StepShape::line, {from, to}, 2, 0, {}, 0};
}

constexpr DrawingStep arc(Point centre, float radius, float start, float end, float aspect = 0) {
    return {StepShape::arc, {centre}, 1, radius, {start, end}, aspect};
}

constexpr DrawingStep circle(Point centre, float radius, float aspect = 0) {
    return {StepShape::circle, {centre}, 1, radius, {}, aspect};
}

// Seeds are filled one after the other, in the order given.
constexpr DrawingStep fill(std::initializer_list<Point> seeds) {
    DrawingStep step{StepShape::fill, {}, 0, 0, {}, 0};
    for (Point seed : seeds) step.points[static_cast<size_t>(step.count++)] = seed;
    return step;
}

constexpr DrawingStep points(std::initializer_list<Point> at) {
    DrawingStep step = fill(at);
    step.shape = StepShape::points;
    return step;
}

}  // namespace steps

// Draws the steps in order, every coordinate offset by origin (in single
// precision), all in one colour; fills use that colour as their border.
void draw_steps(Display& d, std::span<const DrawingStep> drawing, int colour, Point origin = {});

}  // namespace vmf
