// The program's icon for the window: the picture drawn at build time by
// tools/make-icon.sh, embedded in the program.
#pragma once

#include <cstdint>
#include <vector>

namespace vmf {

// The icon as 0xAARRGGBB pixels, row by row; false when it cannot be read.
bool program_icon(std::vector<uint32_t>& argb, int& width, int& height);

}  // namespace vmf
