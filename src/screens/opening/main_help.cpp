#include "screens/opening/main_help.h"

namespace vmf {

ScreenId run_main_help(Program&) { return ScreenId::opening; }  // placeholder

}  // namespace vmf
