#include "screens/opening/opening_screen.h"

namespace vmf {

ScreenId run_opening_screen(Program&) { return ScreenId::end; }  // placeholder

}  // namespace vmf
