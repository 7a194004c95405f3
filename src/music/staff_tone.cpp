#include "music/staff_tone.h"

#include <cmath>

#include "music/note_rules.h"

namespace vmf {

// Single precision throughout, step by step, so every row of every key lands
// on the same semitone as it always has.
int staff_semitone(const Card& card, int y) {
    float clef_offset = card.clef == treble_clef ? 2.0f : 14.0f;
    float tonic = 0.0f;
    if (card.key_kind == sharp_key) {
        tonic = static_cast<float>(key_tonic(sharp_key, card.sharps, 0));
    } else if (card.key_kind == flat_key) {
        // A quarter-step more lifts the flat keys' tonic steps where they need it.
        tonic = static_cast<float>(key_tonic(flat_key, 0, card.flats)) + 0.75f;
    }
    float tonic_semitones = std::floor(tonic);
    float tonic_steps = std::floor(tonic / 1.67f);
    float rows_down = static_cast<float>(y - 3) / 9.97f;
    float steps_down = std::floor(tonic_steps + rows_down + clef_offset);
    float semitones_down = std::floor(steps_down * 1.716f);
    return nearest(tonic_semitones - semitones_down + 65.0f);
}

uint16_t semitone_hz(int semitone) {
    float octaves = static_cast<float>(semitone) / 12.0f;
    return static_cast<uint16_t>(nearest(std::exp2(octaves) * 32.703f));
}

uint16_t staff_tone_hz(const Card& card, int y) { return semitone_hz(staff_semitone(card, y)); }

}  // namespace vmf
