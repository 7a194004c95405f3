#include "frame/idle.h"

#include <cstdlib>

#include "frame/flow.h"

namespace vmf {

void poll_mouse(Program& p) {
    MousePoll m = p.dev.mouse_poll();
    p.state.mouse_x = static_cast<int16_t>(m.x);
    p.state.mouse_y = static_cast<int16_t>(m.y);
    p.state.mouse_buttons = static_cast<int16_t>(m.buttons);
}

void restart_idle_timer(Program& p) {
    p.state.idle_since = p.dev.clock_seconds();
    p.state.pointer_sum = static_cast<int16_t>(p.state.mouse_x + p.state.mouse_y);
}

bool idle_expired(Program& p) {
    int32_t elapsed = p.dev.clock_seconds() - p.state.idle_since;
    if (elapsed < 0) elapsed += 86400;
    return elapsed > p.state.idle_delay_seconds;
}

void idle_step(Program& p, int threshold) {
    if (idle_expired(p)) throw ScreenSaverDue{};
    poll_mouse(p);
    int moved = std::abs(p.state.pointer_sum - p.state.mouse_x - p.state.mouse_y);
    if (moved > threshold) restart_idle_timer(p);
}

}  // namespace vmf
