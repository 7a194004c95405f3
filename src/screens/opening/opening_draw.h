// The pictures of the opening screen: the whole screen and the two marks.
#pragma once

#include "frame/program.h"

namespace vmf {

// Sets the 640 x 350 mode with 25 rows, turns play mode off, resets the mouse
// and puts the pointer at (250, 270); draws the title box, labels, command
// boxes and selection boxes; shows the pointer.
void draw_opening_screen(Program& p);

// Prints the left mark (key family and limit) and the right mark (clef),
// recomputes selection_index, shows the pointer and starts the idle timer afresh.
void draw_selection_marks(Program& p);

// Blanks both mark cells with `width` spaces each (the pointer must be hidden).
void erase_selection_marks(Program& p, int width);

}  // namespace vmf
