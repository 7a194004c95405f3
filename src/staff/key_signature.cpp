#include "staff/key_signature.h"

namespace vmf {

Point sharp_sign_place(int clef, int k) {
    int base = clef == treble_clef ? 50 : 70;
    return {static_cast<float>(18 * k + 65), static_cast<float>((3 * k - 2) % 7 * 10 + base)};
}

Point flat_sign_place(int clef, int k) {
    int base = clef == treble_clef ? 70 : 90;
    return {static_cast<float>(18 * k + 65), static_cast<float>((4 * k - 1) % 7 * 10 + base)};
}

void draw_key_signature(Program& p) {
    const SessionState& s = p.state;
    if (s.card_key_kind == sharp_key) {
        for (int k = 1; k <= s.card_sharps; ++k)
            draw_sharp_sign(p, sharp_sign_place(s.card_clef, k));
    } else if (s.card_key_kind == flat_key) {
        for (int k = 1; k <= s.card_flats; ++k)
            draw_flat_sign(p, flat_sign_place(s.card_clef, k));
    }
}

void draw_sharp_sign(Program&, Point) {}  // drawing follows
void draw_flat_sign(Program&, Point) {}

}  // namespace vmf
