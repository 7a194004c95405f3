// The note range screen: drag the range ends along the keyboard.
#pragma once

#include "frame/flow.h"

namespace vmf {

// Draws the screen and handles input; gives the opening screen or the range help.
ScreenId run_note_range_screen(Program& p);

}  // namespace vmf
