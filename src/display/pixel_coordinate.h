// How the drawing operations turn a real coordinate into a pixel coordinate.
#pragma once

#include <algorithm>

#include "display/display.h"

namespace vmf {

// Far enough off the screen to be clipped like any other point, near enough that
// the line and ellipse arithmetic cannot overflow.
inline constexpr int kFarOffScreen = 1 << 24;

inline int to_pixel(float v) { return std::clamp(nearest(v), -kFarOffScreen, kFarOffScreen); }

}  // namespace vmf
