// The answer shown at the end of every card: the note's name and the key, in
// two framed panels at the bottom of the page.
#pragma once

#include "frame/program.h"

namespace vmf {

// Hides the pointer (it stays hidden through the after-answer wait) and shows
// card_letter with card_accidental and key_name, their "b" drawn as flat signs.
void reveal_answer(Program& p);

// Turns the "b" just printed on text row 24 in the cell whose left edge is x0
// into a flat sign: a straight stem and a pointed bowl.
void draw_text_flat(Display& d, int x0, int ink);

}  // namespace vmf
