/*
 * Replays drawing steps in array order, so a fill meets the outlines earlier steps left; the
 * origin shifts points but leaves radii and angles alone.
 */
#include "staff/drawing_steps.h"

#include <optional>

namespace vmf {

namespace {

Point offset(Point origin, Point p) { return {origin.x + p.x, origin.y + p.y}; }

// Zero means no aspect was given, so the display gets an empty optional, not a ratio of 0.
std::optional<float> aspect_of(const DrawingStep& step) {
    if (step.aspect == 0) return std::nullopt;
    return step.aspect;
}

}  // namespace

void draw_steps(Display& d, std::span<const DrawingStep> drawing, int colour, Point origin) {
    for (const DrawingStep& step : drawing) {
        Point first = offset(origin, step.points[0]);
        switch (step.shape) {
            // With origin {100, 0}, {38, 60} to {44, 160} becomes {138, 60} to {144, 160}.
            case StepShape::line: d.draw_line(first, offset(origin, step.points[1]), colour); break;
            case StepShape::arc:
                d.draw_arc(first, step.radius, colour, step.arc, aspect_of(step));
                break;
            case StepShape::circle:
                d.draw_ellipse(first, step.radius, colour, aspect_of(step));
                break;
            case StepShape::fill:
                // Each seed's fill sees the pixels coloured by the seeds before it; a count of 0
                // fills nothing.
                for (int i = 0; i < step.count; ++i) {
                    d.flood_fill(offset(origin, step.points[static_cast<size_t>(i)]), colour);
                }
                break;
            case StepShape::points:
                for (int i = 0; i < step.count; ++i) {
                    d.plot_point(offset(origin, step.points[static_cast<size_t>(i)]), colour);
                }
                break;
        }
    }
}

}  // namespace vmf
