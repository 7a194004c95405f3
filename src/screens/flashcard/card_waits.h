// The two waits of a card: for the answer, and after the answer is shown.
#pragma once

#include "frame/program.h"
#include "host/keys.h"

namespace vmf {

// Waits for a right click (judged here when it hit the answer row), a click
// on EXIT or a key; left clicks, the middle button and the command boxes are
// handled on the way. A key ends it at any moment, with or without a mouse.
// A key played on a MIDI keyboard answers as a right click on the cell that
// names it (in play mode it sounds instead). Ends with last_key holding the
// key, or "" after a click or a played answer.
ClickEvent wait_for_card_input(Program& p);

// With the answer shown: drops one waiting key and the notes played so far,
// then waits for any button state but none or the right button alone, for a
// key or a played note; clears the screen.
void wait_after_answer(Program& p);

// In play mode, a click on the staff: sets state.tone for mouse_y (4 ticks)
// and plays it.
void play_staff_tone(Program& p);

}  // namespace vmf
