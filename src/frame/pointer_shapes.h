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
// The name of the shape the overlay draws: one of the program's own, or
// "standard" for the driver's arrow ("other" for anything else).
const char* drawn_shape_name(const PointerOverlay& pointer);
// The trace line of a script's shot: its name and the pointer as the window
// would draw it over the picture.
void trace_shot(Trace& trace, const std::string& name, const PointerOverlay& pointer);

}  // namespace vmf
