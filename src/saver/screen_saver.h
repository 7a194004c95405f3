// The screen saver: shaded notes until the player is active again.
#pragma once

#include <cstdint>

#include "frame/flow.h"

namespace vmf {

// Runs until Esc, a held button or a pointer move of more than 10 units in x or
// in y between two checks; other keys are consumed, one per check, and ignored.
// Leaves the 256-colour mode on; gives the screen to enter next (the dispatcher
// decides that by itself).
ScreenId run_screen_saver(Program& p);

// The pause between two figures: a tenth of a delay unit, in whole loop counts.
int32_t saver_pause_counts(int32_t delay_unit);

}  // namespace vmf
