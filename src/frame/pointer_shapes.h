// The program's own mouse pointers, kept as rows of "0" and "1" and turned into
// the driver's 64-byte mask block when set.
#pragma once

#include <string>

#include "frame/program.h"

namespace vmf {

enum class PointerShape { play_pointer, arrow_pointer, low_end_pointer, high_end_pointer };

// The 64-byte mask block: 32 bytes of screen mask (all ones), then the shape.
std::string build_mask_block(PointerShape shape);
// Sets the shape with its hot spot at the top-left corner.
void set_pointer_shape(Program& p, PointerShape shape);
// The "P" while play mode is on, otherwise the arrow.
void set_standard_pointer(Program& p);
const char* pointer_shape_name(PointerShape shape);

}  // namespace vmf
