// The tone of a click on the staff in play mode, pitched under the card's clef
// and key signature.
#pragma once

#include <cstdint>

#include "frame/program.h"

namespace vmf {

// Semitone number (0 = C1 at 32.703 Hz, 36 middle C) of a click at mouse_y.
int staff_semitone(const SessionState& s);
// The speaker frequency of a semitone number.
uint16_t semitone_hz(int semitone);
// Sets state.tone for mouse_y (4 ticks) and plays it.
void play_staff_tone(Program& p);

}  // namespace vmf
