// The hint: a piano keyboard over the lower half of the card with a small hand
// on the card's key, shown while HINT is held or for a moment after "H".
#pragma once

#include "frame/program.h"
#include "screens/flashcard/card_flow.h"

namespace vmf {

// Shows the hint, waits (while a button is held, or 3 delay units), then puts
// back exactly what it covered.
void show_hint(Program& p);

// After the card's wait: while it ended with "H" or "h", shows the hint and
// waits for the card again. Gives answered when the answer is to be revealed.
CardEnd hint_key_loop(Program& p);

}  // namespace vmf
