// The note range screen: drag the range ends along the keyboard.
#pragma once

#include <optional>

#include "frame/flow.h"

namespace vmf {

// Draws the screen and handles input; gives the opening screen or the range help.
ScreenId run_note_range_screen(Program& p);

// Acts on the click at (mouse_x, mouse_y) once the buttons are up: the screen
// to enter next, or nothing to stay in this screen's wait.
std::optional<ScreenId> handle_range_click(Program& p);

}  // namespace vmf
