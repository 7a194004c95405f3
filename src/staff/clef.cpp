#include "staff/clef.h"

namespace vmf {

void draw_clef(Program& p) {
    if (p.state.card_clef == treble_clef) {
        draw_treble_clef(p);
    } else {
        draw_bass_clef(p);
    }
}

void draw_treble_clef(Program&) {}  // drawing follows
void draw_bass_clef(Program&) {}

}  // namespace vmf
