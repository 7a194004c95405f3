// Web MIDI for the browser host: the MIDI keyboards the browser offers
// (navigator.requestMIDIAccess), ports coming and going followed, their
// note-ons handed to the program as the window's are, so they are spelled and
// judged the same. The page's title line says which keyboards it hears,
// or, where the browser has no Web MIDI (every browser on iOS), that a MIDI
// keyboard cannot answer there.
#pragma once

#include "host/gathered_input.h"

namespace vmf {

// Asks the browser for its MIDI inputs (once; it may ask the player).
void web_midi_install();

// Hands the notes played and the ports found or lost since the last call to
// `input`; `start` is the page time (in seconds) of the program's time 0.
void web_midi_take(GatheredInput& input, double start);

}  // namespace vmf
