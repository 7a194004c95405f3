// Practice: card after card until Esc or EXIT.
#pragma once

#include "frame/flow.h"

namespace vmf {

// From the opening screen: 320 x 200 mode, mouse reset and placed, then cards.
ScreenId begin_practice(Program& p);
// After the screen saver: 320 x 200 mode, then a new card.
ScreenId resume_practice(Program& p);

}  // namespace vmf
