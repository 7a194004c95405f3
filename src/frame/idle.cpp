/*
 * Measures how long the player has been idle in whole clock seconds and throws ScreenSaverDue out
 * of a wait once the delay is exceeded. A wait calls restart_idle_timer first, then idle_step on
 * each pass, which shares idle_since and pointer_sum with it through the session state.
 */
#include "frame/idle.h"

#include <cstdlib>
#include <limits>

#include "frame/flow.h"

namespace vmf {

void poll_mouse(Program& p) {
    MousePoll m = p.dev.mouse_poll();
    p.state.mouse_x = static_cast<int16_t>(m.x);
    p.state.mouse_y = static_cast<int16_t>(m.y);
    p.state.mouse_buttons = static_cast<int16_t>(m.buttons);
}

void poll_mouse_until_input(Program& p) {
    p.dev.quiet_until(std::numeric_limits<double>::infinity());
    poll_mouse(p);
}

void restart_idle_timer(Program& p) {
    p.state.idle_since = p.dev.clock_seconds();
    p.state.pointer_sum = static_cast<int16_t>(p.state.mouse_x + p.state.mouse_y);
}

namespace {

// Whole seconds of the clock since idle_since, across midnight too.
int32_t idle_seconds(Program& p) {
    // Past midnight the difference is negative: from 86390 to 5 gives -86385, and adding a day
    // makes it 15.
    int32_t elapsed = p.dev.clock_seconds() - p.state.idle_since;
    if (elapsed < 0) elapsed += 86400;
    return elapsed;
}

}  // namespace

bool idle_expired(Program& p) { return idle_seconds(p) > p.state.idle_delay_seconds; }

double idle_timer_end(Program& p) {
    // The clock's second turns idle_delay_seconds + 1 - elapsed times more.
    return p.dev.next_clock_second() + double(p.state.idle_delay_seconds - idle_seconds(p));
}

void idle_step(Program& p, int threshold) {
    if (idle_expired(p)) throw ScreenSaverDue{};
    p.dev.quiet_until(idle_timer_end(p));
    poll_mouse(p);
    // pointer_sum changes only on a restart, so slow movement adds up over several passes until it
    // exceeds the threshold.
    int moved = std::abs(p.state.pointer_sum - p.state.mouse_x - p.state.mouse_y);
    if (moved > threshold) restart_idle_timer(p);
}

}  // namespace vmf
