// The opening screen: key family, limit and clef; BEGIN, HELP, EXIT.
#pragma once

#include "frame/flow.h"

namespace vmf {

// Draws the screen and handles input; gives practice, main_help, note_range or end.
ScreenId run_opening_screen(Program& p);

}  // namespace vmf
