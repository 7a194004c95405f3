// Moving one end of the note range along the keyboard with a drag pointer.
#pragma once

#include "frame/program.h"
#include "screens/range/range_rules.h"

namespace vmf {

// Picks the end up with its drag pointer confined to the keyboard; its note on
// the small staff follows the key under the pointer's line; the next button
// puts the end down there. Then the ends are ordered, the clef chosen, the
// arrows redrawn and the pointer is the arrow again, free on the screen.
void drag_range_end(Program& p, RangeEnd end);

}  // namespace vmf
