// The tone of a click on the staff in play mode, pitched under the card's clef
// and key signature.
#pragma once

#include <cstdint>

#include "music/card.h"

namespace vmf {

// Semitone number (0 = C1 at 32.703 Hz, 36 middle C) of a click at pixel row y.
int staff_semitone(const Card& card, int y);
// The speaker frequency of a semitone number.
uint16_t semitone_hz(int semitone);
// The speaker frequency of a click at pixel row y.
uint16_t staff_tone_hz(const Card& card, int y);

}  // namespace vmf
