#include "music/staff_tone.h"

#include <gtest/gtest.h>

#include <cmath>

#include "music/note_rules.h"
#include "staff/staff.h"

namespace vmf {
namespace {

// The pitch of the note at `step` from music theory alone: its letter and
// octave on the grand staff, raised or lowered by the key signature, as a
// semitone number with 0 = C1 and 36 = middle C.
int true_semitone(int clef, int step, int kind, int count) {
    int position = clef == treble_clef ? step + 1 : step + 13;
    int diatonic = 43 - (position - 1);  // diatonic steps above C0; D6 is 6 * 7 + 1
    int letter = diatonic % 7;           // 0 C, 1 D, 2 E, 3 F, 4 G, 5 A, 6 B
    int octave = diatonic / 7;
    constexpr int kNatural[7] = {0, 2, 4, 5, 7, 9, 11};
    constexpr int kSharpOrder[7] = {3, 0, 4, 1, 5, 2, 6};  // F C G D A E B
    constexpr int kFlatOrder[7] = {6, 2, 5, 1, 4, 0, 3};   // B E A D G C F
    int semitone = 12 * (octave - 1) + kNatural[letter];
    for (int i = 0; i < count; ++i) {
        if (kind == sharp_key && kSharpOrder[i] == letter) ++semitone;
        if (kind == flat_key && kFlatOrder[i] == letter) --semitone;
    }
    return semitone;
}

Card card(int clef, int kind, int count) {
    Card c;
    c.clef = Clef(clef);
    c.key_kind = KeyKind(kind);
    c.sharps = kind == sharp_key ? count : 0;
    c.flats = kind == flat_key ? count : 0;
    return c;
}

int head_row(int step) { return nearest(staff_y(step)); }

struct Key {
    int kind;
    int count;
};

std::vector<Key> every_key() {
    std::vector<Key> keys{{c_key, 0}};
    for (int n = 0; n <= 7; ++n) {
        keys.push_back({sharp_key, n});
        keys.push_back({flat_key, n});
    }
    return keys;
}

TEST(StaffTone, EveryKeyClefAndStepSoundsItsNote) {
    for (Key key : every_key()) {
        for (int clef : {treble_clef, bass_clef}) {
            for (int step = 0; step <= 18; ++step) {
                const int y = head_row(step);
                int want = true_semitone(clef, step, key.kind, key.count);
                EXPECT_EQ(staff_semitone(card(clef, key.kind, key.count), y), want)
                    << "kind " << key.kind << " count " << key.count << " clef " << clef << " step "
                    << step;
                // The frequency is the equal-tempered pitch of that semitone.
                double hz = 440.0 * std::pow(2.0, (want - 45) / 12.0);
                EXPECT_NEAR(semitone_hz(want), hz, 1.0) << want;
            }
        }
    }
}

TEST(StaffTone, Examples) {
    struct Case {
        int clef, kind, count, mouse_y, semitone, hz;
    };
    const Case cases[] = {
        {treble_clef, c_key, 0, 160, 36, 262},  // middle C
        {treble_clef, c_key, 0, head_row(10), 45, 440},
        {treble_clef, c_key, 0, head_row(0), 62, 1175},     // D6
        {treble_clef, sharp_key, 1, head_row(5), 54, 740},  // F sharp in G
        {treble_clef, flat_key, 1, head_row(2), 58, 932},   // B flat in F
        {bass_clef, c_key, 0, head_row(18), 11, 62},        // B1
        {bass_clef, c_key, 0, 199, 9, 55},                  // the bottom row
        {treble_clef, c_key, 0, 0, 64, 1319},               // above the staff: one step above D6
    };
    for (const Case& c : cases) {
        EXPECT_EQ(staff_semitone(card(c.clef, c.kind, c.count), c.mouse_y), c.semitone)
            << "y " << c.mouse_y;
        EXPECT_EQ(semitone_hz(c.semitone), c.hz) << c.semitone;
        EXPECT_EQ(staff_tone_hz(card(c.clef, c.kind, c.count), c.mouse_y), c.hz) << c.mouse_y;
    }
}

TEST(StaffTone, NoRowSoundsBelowTheSpeakersLowestTone) {
    for (Key key : every_key()) {
        for (int clef : {treble_clef, bass_clef}) {
            for (int y = 0; y < 200; ++y) {
                EXPECT_GE(staff_tone_hz(card(clef, key.kind, key.count), y), 37);
            }
        }
    }
}

}  // namespace
}  // namespace vmf
