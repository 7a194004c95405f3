#include "music/played_note.h"

#include "music/note_rules.h"
#include "music/staff_tone.h"
#include "values/session_state.h"

namespace vmf {

namespace {

constexpr int kSemitonesPerOctave = 12;
// MIDI numbers its notes from the C four octaves below middle C; the tones
// count from C1, two octaves higher.
constexpr int kMidiNoteOfC1 = 24;

// Semitones above C of the natural letters.
int natural_pitch_class(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        default: return 11;  // B
    }
}

// The letter of a white key, or ' ' for a black key.
char white_key_letter(int pitch_class) {
    constexpr const char* kWhiteKeys = "C D EF G A B";
    return kWhiteKeys[pitch_class];
}

int pitch_class_of(int semitones) {
    return ((semitones % kSemitonesPerOctave) + kSemitonesPerOctave) % kSemitonesPerOctave;
}

}  // namespace

SpelledPitch spell_played_note(int note, int kind, int sharps, int flats) {
    const int pitch = pitch_class_of(note);
    const int count = kind == sharp_key ? sharps : kind == flat_key ? flats : 0;
    if (count > 0) {
        // The seven letters as the key signature alters them.
        for (int index = 1; index <= 7; ++index) {
            const char letter = note_letter(index)[0];
            const char accidental =
                note_accidental(kind, sharps, flats, accidental_order(kind, index))[0];
            const int shift = accidental == '#' ? 1 : accidental == 'b' ? -1 : 0;
            if (pitch_class_of(natural_pitch_class(letter) + shift) == pitch)
                return {letter, accidental};
        }
    }
    if (const char white = white_key_letter(pitch); white != ' ') return {white, ' '};
    if (count > 0 && kind == flat_key) return {white_key_letter(pitch_class_of(pitch + 1)), 'b'};
    return {white_key_letter(pitch_class_of(pitch - 1)), '#'};
}

uint16_t played_note_hz(int note) { return semitone_hz(note - kMidiNoteOfC1); }

}  // namespace vmf
