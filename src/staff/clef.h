// The treble and bass clefs, drawn on the staff from arcs, lines and fills.
#pragma once

#include "display/display.h"
#include "values/session_state.h"

namespace vmf {

// The treble clef for treble_clef, else the bass clef.
void draw_clef(Display& d, Clef clef, int ink);
void draw_treble_clef(Display& d, int ink);
void draw_bass_clef(Display& d, int ink);

}  // namespace vmf
