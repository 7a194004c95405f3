#include "staff/keyboard.h"

namespace vmf {

void draw_keyboard(Program&) {}  // drawing follows

HandAnchor key_anchor(StaffPosition, std::string_view) {
    return {};
}

void draw_hand(Program&, HandAnchor) {}

}  // namespace vmf
