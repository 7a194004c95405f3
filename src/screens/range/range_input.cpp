/*
 * Runs the mouse waits: the release wait reads the device directly, while the click wait polls
 * into SessionState after clearing its buttons.
 */
#include "screens/range/range_input.h"

#include "frame/idle.h"

namespace vmf {

void wait_for_button_release(Program& p) {
    while (p.dev.mouse_poll().buttons != 0) {
    }
}

void wait_for_range_click(Program& p) {
    SessionState& s = p.state;
    s.mouse_buttons = 0;
    s.current_screen = note_range_screen;
    poll_mouse(p);
    restart_idle_timer(p);
    while (s.mouse_buttons == 0) idle_step(p, 5);
}

}  // namespace vmf
