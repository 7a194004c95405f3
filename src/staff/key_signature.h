// The card's key signature: up to seven sharps or flats right of the clef.
#pragma once

#include "display/display.h"
#include "values/session_state.h"

namespace vmf {

struct KeySignature {
    KeyKind kind = c_key;
    int sharps = 0;
    int flats = 0;
};

// `sharps` sharps for a sharp key, `flats` flats for a flat key, nothing for
// the key of C.
void draw_key_signature(Display& d, Clef clef, KeySignature key, int ink);

// Where the k-th sign (k = 1..7) of a key signature stands under a clef
// (1 treble, else bass).
Point sharp_sign_place(int clef, int k);
Point flat_sign_place(int clef, int k);

// One sign, centred on the line or space (x, y) of the note it alters.
void draw_sharp_sign(Display& d, Point at, int ink);
void draw_flat_sign(Display& d, Point at, int ink);

}  // namespace vmf
