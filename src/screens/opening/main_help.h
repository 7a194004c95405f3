// The main help page.
#pragma once

#include "frame/flow.h"

namespace vmf {

// Draws the page, waits for any button or key; gives the opening screen.
ScreenId run_main_help(Program& p);

}  // namespace vmf
