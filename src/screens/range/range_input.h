// The waits of the note range screen and its help pages.
#pragma once

#include "frame/program.h"

namespace vmf {

// Polls the mouse until no button is down. Leaves mouse_x, mouse_y and
// mouse_buttons as they were, so the caller still acts on the buttons that
// ended its own wait.
void wait_for_button_release(Program& p);

// The note range screen's wait: until any button is down, with the idle timer
// (threshold 5) running; the saver then enters this screen afresh. Keys are
// not read here.
void wait_for_range_click(Program& p);

}  // namespace vmf
