#include "saver/screen_saver.h"

namespace vmf {

ScreenId run_screen_saver(Program&) { return ScreenId::opening; }  // placeholder

}  // namespace vmf
