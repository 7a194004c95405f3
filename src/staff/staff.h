// The five-line staff of a card and the pixel row of each step on it.
#pragma once

#include "display/display.h"

namespace vmf {

// The five staff lines (y 60, 80, 100, 120, 140) and the bar at the left end.
void draw_staff(Display& d, int ink);

// The real pixel row of a step (0 highest, 18 lowest): 9.97 * step + 10.
constexpr float staff_y(int step) { return static_cast<float>(step) * 9.97f + 10.0f; }

}  // namespace vmf
