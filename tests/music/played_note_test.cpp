// The name a key played on a MIDI keyboard takes in each key, written out
// from the scales themselves.
#include "music/played_note.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "values/session_state.h"

namespace vmf {
namespace {

struct KeyCase {
    const char* key;
    int kind;
    int count;  // sharps or flats
    // The twelve pitch classes from C upwards, as the key names them.
    const char* names;
};

// Scale tones take the key's own letters; white keys outside the scale stay
// natural; other black keys are sharps in the key of C and the sharp keys,
// flats in the flat keys.
const KeyCase kKeys[] = {
    {"C", c_key, 0, "C C# D D# E F F# G G# A A# B"},
    {"G", sharp_key, 1, "C C# D D# E F F# G G# A A# B"},
    {"D", sharp_key, 2, "C C# D D# E F F# G G# A A# B"},
    {"A", sharp_key, 3, "C C# D D# E F F# G G# A A# B"},
    {"E", sharp_key, 4, "C C# D D# E F F# G G# A A# B"},
    {"B", sharp_key, 5, "C C# D D# E F F# G G# A A# B"},
    {"F#", sharp_key, 6, "C C# D D# E E# F# G G# A A# B"},
    {"C#", sharp_key, 7, "B# C# D D# E E# F# G G# A A# B"},
    {"F", flat_key, 1, "C Db D Eb E F Gb G Ab A Bb B"},
    {"Bb", flat_key, 2, "C Db D Eb E F Gb G Ab A Bb B"},
    {"Eb", flat_key, 3, "C Db D Eb E F Gb G Ab A Bb B"},
    {"Ab", flat_key, 4, "C Db D Eb E F Gb G Ab A Bb B"},
    {"Db", flat_key, 5, "C Db D Eb E F Gb G Ab A Bb B"},
    {"Gb", flat_key, 6, "C Db D Eb E F Gb G Ab A Bb Cb"},
    {"Cb", flat_key, 7, "C Db D Eb Fb F Gb G Ab A Bb Cb"},
};

std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string text_of(SpelledPitch p) {
    std::string s(1, p.letter);
    if (p.accidental != ' ') s += p.accidental;
    return s;
}

TEST(PlayedNoteSpelling, EveryPitchClassInEveryKey) {
    for (const KeyCase& k : kKeys) {
        const auto names = words(k.names);
        ASSERT_EQ(names.size(), 12u) << k.key;
        const int sharps = k.kind == sharp_key ? k.count : 0;
        // A sharp key's card keeps the flat count it drew; it must not matter.
        const int flats = k.kind == flat_key ? k.count : k.kind == sharp_key ? 5 : 0;
        for (int pitch = 0; pitch < 12; ++pitch) {
            EXPECT_EQ(text_of(spell_played_note(60 + pitch, k.kind, sharps, flats)), names[pitch])
                << "key " << k.key << ", pitch class " << pitch;
        }
    }
}

TEST(PlayedNoteSpelling, TheOctaveMakesNoDifference) {
    for (const KeyCase& k : kKeys) {
        const int sharps = k.kind == sharp_key ? k.count : 0;
        const int flats = k.kind == flat_key ? k.count : 0;
        for (int note = 0; note <= 127; ++note) {
            EXPECT_EQ(spell_played_note(note, k.kind, sharps, flats),
                      spell_played_note(60 + note % 12, k.kind, sharps, flats))
                << "key " << k.key << ", note " << note;
        }
    }
}

TEST(PlayedNoteSpelling, NoSharpsOrFlatsIsTheKeyOfC) {
    for (int kind : {sharp_key, flat_key}) {
        for (int pitch = 0; pitch < 12; ++pitch) {
            EXPECT_EQ(spell_played_note(pitch, kind, 0, 0), spell_played_note(pitch, c_key, 0, 0))
                << "kind " << kind << ", pitch class " << pitch;
        }
    }
}

TEST(PlayedNoteTone, SoundsAsTheStaffTonesOfTheSamePitch) {
    EXPECT_EQ(played_note_hz(60), 262);   // middle C
    EXPECT_EQ(played_note_hz(69), 440);   // A4
    EXPECT_EQ(played_note_hz(86), 1175);  // D6
    EXPECT_EQ(played_note_hz(35), 62);    // B1
    EXPECT_LT(played_note_hz(0), 37);     // below what the speaker plays
}

}  // namespace
}  // namespace vmf
