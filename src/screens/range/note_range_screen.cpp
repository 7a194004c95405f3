#include "screens/range/note_range_screen.h"

namespace vmf {

ScreenId run_note_range_screen(Program&) { return ScreenId::opening; }  // placeholder

}  // namespace vmf
