// The screen saver: shaded notes until the player is active again.
#pragma once

#include "frame/flow.h"

namespace vmf {

// Runs until Esc, a button or a pointer move; leaves the 256-colour mode on.
ScreenId run_screen_saver(Program& p);

}  // namespace vmf
