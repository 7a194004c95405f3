// Drawing the note range screen: the whole page from its start, and the
// keyboard with the arrow sets of the two range ends.
#pragma once

#include "frame/program.h"

namespace vmf {

// The whole screen from its start: 320 x 200 mode, mouse reset and put at
// range_pointer_start, keyboard_shift -1, title, boxes, small staff with the
// range notes, braces, clef signs, keyboard and arrows. The pointer is shown.
void draw_note_range_screen(Program& p);

// The keyboard 40 pixels above its home height, which wipes earlier arrows,
// and the arrow sets at the ends of note_range.
void draw_range_arrows(Program& p);

}  // namespace vmf
