#include "screens/range/range_help.h"

namespace vmf {

ScreenId run_range_help(Program&) { return ScreenId::note_range; }  // placeholder

}  // namespace vmf
