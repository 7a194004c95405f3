// The card's key signature: up to seven sharps or flats right of the clef.
#pragma once

#include "display/display.h"
#include "frame/program.h"

namespace vmf {

// card_sharps sharps for a sharp key, card_flats flats for a flat key, nothing
// for the key of C.
void draw_key_signature(Program& p);

// Where the k-th sign (k = 1..7) of a key signature stands under a clef
// (1 treble, else bass).
Point sharp_sign_place(int clef, int k);
Point flat_sign_place(int clef, int k);

// One sign, centred on the line or space (x, y) of the note it alters.
void draw_sharp_sign(Program& p, Point at);
void draw_flat_sign(Program& p, Point at);

}  // namespace vmf
