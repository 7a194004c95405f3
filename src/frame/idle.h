// The idle timer shared by every wait that can start the screen saver.
#pragma once

#include "frame/program.h"

namespace vmf {

// idle_since = clock_seconds; pointer_sum = mouse_x + mouse_y of the last poll.
void restart_idle_timer(Program& p);
// More than idle_delay_seconds since idle_since (across midnight too).
bool idle_expired(Program& p);
// The program time at which idle_expired turns true, unless input comes.
double idle_timer_end(Program& p);
// One pass: throws ScreenSaverDue when the timer has run out; polls the mouse
// into mouse_x, mouse_y, mouse_buttons (a pass that may rest until the
// timer's end, since only input can come sooner); restarts the timer when the
// pointer sum moved by more than the threshold since the last restart.
void idle_step(Program& p, int threshold);
// A mouse poll into the session's mouse fields.
void poll_mouse(Program& p);
// The same in a wait that only input ends (a help page): the pass may rest
// until input comes.
void poll_mouse_until_input(Program& p);

}  // namespace vmf
