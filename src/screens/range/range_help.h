// The two note range help pages.
#pragma once

#include "frame/flow.h"

namespace vmf {

// Pages forward and back; gives the note range screen when left.
ScreenId run_range_help(Program& p);

}  // namespace vmf
