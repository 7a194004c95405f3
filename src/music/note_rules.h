// How a note's step and clef give its place, letter and accidental, and how a
// key's sharps or flats give its name and tonic.
#pragma once

#include <string>

#include "values/session_state.h"

namespace vmf {

// Index into kLetterTable of the note at `step` under `clef` (1 treble, 0 bass).
constexpr int letter_index(int clef, int step) { return 2 * clef + step + 1; }

// Grand-staff place of the note at `step`: step + 1 under the treble clef,
// step + 13 under the bass clef.
constexpr StaffPosition staff_position(int clef, int step) {
    return clef == treble_clef ? step + 1 : step + 13;
}

// "A" to "G" for a letter index 1..21.
std::string note_letter(int letter_index);

// The letter's place (0..6) in the order of sharps (kind sharp_key) or of
// flats (kind flat_key). Not defined for the key of C.
int accidental_order(int kind, int letter_index);

// "#", "b" or " ": what the key signature does to a letter of the given order.
std::string note_accidental(int kind, int sharps, int flats, int accidental_order);

// "C" for the key of C; else two characters such as "G ", "F#", "Bb".
std::string key_name_for(int kind, int sharps, int flats);

// The key's tonic in semitones above C (0..11); 0 for the key of C.
int key_tonic(int kind, int sharps, int flats);

}  // namespace vmf
