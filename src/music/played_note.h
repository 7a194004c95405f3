// A key played on a MIDI keyboard, in the card's terms: the answer cell that
// names it in the card's key, and the tone the speaker gives it.
#pragma once

#include <cstdint>

namespace vmf {

// An answer cell: letter 'A'..'G' and accidental ' ', '#' or 'b'.
struct SpelledPitch {
    char letter = ' ';
    char accidental = ' ';
    bool operator==(const SpelledPitch&) const = default;
};

// The name of MIDI note `note` (0..127) in the key of kind/sharps/flats: the
// key's own spelling for the pitches of its scale (E sharp in F sharp major,
// C flat in G flat major); white keys outside the scale natural; other black
// keys sharp in the sharp keys and in the key of C (no sharps or flats), flat
// in the flat keys. The octave plays no part.
SpelledPitch spell_played_note(int note, int kind, int sharps, int flats);

// The speaker frequency of MIDI note `note` (60 is middle C), rounded as the
// staff tones are.
uint16_t played_note_hz(int note);

}  // namespace vmf
