#include "screens/flashcard/practice.h"

namespace vmf {

ScreenId begin_practice(Program&) { return ScreenId::opening; }   // placeholder
ScreenId resume_practice(Program&) { return ScreenId::opening; }  // placeholder

}  // namespace vmf
