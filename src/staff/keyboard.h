// The piano keyboard of 32 white keys (B1 to E6) and the hand that points at
// a card's key on it.
#pragma once

#include <array>
#include <string_view>

#include "display/display.h"
#include "values/session_state.h"

namespace vmf {

// Where draw_hand goes: its index finger is at x0 and x0 + 1, tip at y0 - 4.
struct HandAnchor {
    int x0 = 0;
    int y0 = 0;
    bool operator==(const HandAnchor&) const = default;
};

// The whole keyboard, 40 * shift pixels below its home height, its black keys
// at the places start-up loads (black_keys[1..22]).
void draw_keyboard(Display& d, const std::array<float, 26>& black_keys, int shift, int ink);

// The hand's place on the keyboard at home height for the note at `position`
// with accidental " ", "#" or "b".
HandAnchor key_anchor(StaffPosition position, std::string_view accidental);

// The small brown hand whose fingertip marks the key.
void draw_hand(Display& d, HandAnchor at);

}  // namespace vmf
