// The treble and bass clefs, drawn on the staff from arcs, lines and fills.
#pragma once

#include "frame/program.h"

namespace vmf {

// The treble clef when card_clef is 1, else the bass clef.
void draw_clef(Program& p);
void draw_treble_clef(Program& p);
void draw_bass_clef(Program& p);

}  // namespace vmf
