// Moving one end of the note range along the keyboard with a drag pointer.
#pragma once

#include "frame/program.h"
#include "screens/range/range_rules.h"

namespace vmf {

// When a carried end is put down: at the next press of a button, or, carried
// by a finger held down, where the finger lifts.
enum class DropWhen { pressed, lifted };

// Picks the end up with its drag pointer confined to the keyboard; its note on
// the small staff follows the key under the pointer's line; the end is put
// down there as `drop` says. Then the ends are ordered, the clef chosen, the
// arrows redrawn and the pointer is the arrow again, free on the screen.
void drag_range_end(Program& p, RangeEnd end, DropWhen drop = DropWhen::pressed);

}  // namespace vmf
