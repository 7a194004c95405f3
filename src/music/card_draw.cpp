/*
 * Turns the card settings into cards: the selection picks a row of one table, which fixes the clef
 * and key kind or leaves them open, and the note range filters what comes out. choose_card draws
 * and rejects until a card fits, while admitted_cards walks the same row and lists what fits, so a
 * change to the rules of one needs the same change in the other. Both take their range from
 * card_range. Only card_letter_and_order writes to the session; the others return values.
 */
#include "music/card_draw.h"

#include <array>

#include "music/note_rules.h"

namespace vmf {

namespace {

// One row of the card-draw table. A negative clef or kind is drawn at random
// (random below 2); `counts` says which key counts are drawn afterwards.
enum Counts { no_counts, sharps_only, flats_only, sharps_then_flats };

struct DrawRow {
    int clef;
    int kind;
    Counts counts;
};

constexpr int kRandom = -1;

// Indexed by selection_index - 1.
constexpr std::array<DrawRow, 12> kDrawRows{{
    {treble_clef, c_key, no_counts},
    {treble_clef, sharp_key, sharps_only},
    {treble_clef, flat_key, flats_only},
    {treble_clef, kRandom, sharps_then_flats},
    {bass_clef, c_key, no_counts},
    {bass_clef, sharp_key, sharps_only},
    {bass_clef, flat_key, flats_only},
    {bass_clef, kRandom, sharps_then_flats},
    {kRandom, c_key, no_counts},
    {kRandom, sharp_key, sharps_only},
    {kRandom, flat_key, flats_only},
    {kRandom, kRandom, sharps_then_flats},
}};

// The StaffPositions each clef can show.
constexpr NoteRange kTreblePositions{1, 19};
// Steps 0 to 18 give 1 to 19 under the treble clef and 13 to 31 under the bass clef, so 13 to 19
// can be shown under either.
constexpr NoteRange kBassPositions{13, 31};

// The first test refuses a range whose top lies beyond its bottom, as it holds no position. For 20
// to 31 against the treble's 1 to 19 the second test fails, since 20 > 19.
bool overlaps(NoteRange a, NoteRange b) {
    return a.top <= a.bottom && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

bool note_range_admits(int clef_mode, NoteRange range) {
    bool treble = clef_mode != bass_clef_mode;
    bool bass = clef_mode != treble_clef_mode;
    return (treble && overlaps(range, kTreblePositions)) ||
           (bass && overlaps(range, kBassPositions));
}

// In the key of C the session's accidental order stays as it was.
void card_letter_and_order(SessionState& s) {
    s.card_letter_index = letter_index(s.card_clef, s.card_step);
    if (s.card_key_kind == sharp_key || s.card_key_kind == flat_key) {
        s.card_accidental_order = accidental_order(s.card_key_kind, s.card_letter_index);
    }
}

CardSettings card_settings(const SessionState& s) {
    return {s.selection_index, s.clef_mode, s.accidental_choices, s.note_range};
}

// Whole division takes the clef mode back out of the selection: selection 7 gives (7 - 1) / 4 = 1,
// the mode of the bass rows 5 to 8.
NoteRange card_range(const CardSettings& settings) {
    // Mended: the clefs of the selection decide which positions can come out;
    // without one in the range the old program's draw never ended. Every
    // default range admits both clefs, so the fallback always ends it.
    if (!note_range_admits((settings.selection_index - 1) / 4, settings.note_range)) {
        return default_note_range(settings.clef_mode);
    }
    return settings.note_range;
}

Card choose_card(const CardSettings& settings, Random& random) {
    // A selection outside 1 to 12 makes at() throw std::out_of_range.
    const DrawRow& row = kDrawRows.at(static_cast<size_t>(settings.selection_index - 1));
    const NoteRange range = card_range(settings);
    Card c;
    // A note out of range throws away the whole card, not just its step, which keeps the chances
    // of the remaining cards equal. Where both counts are drawn, they are drawn whatever the key
    // kind came out as, so the count the key does not use may be above 0 here.
    do {
        c.step = random.below(19);
        c.flats = 0;
        c.sharps = 0;
        c.clef = Clef(row.clef == kRandom ? random.below(2) : row.clef);
        c.key_kind = KeyKind(row.kind == kRandom ? random.below(2) : row.kind);
        if (row.counts == sharps_only || row.counts == sharps_then_flats) {
            c.sharps = random.below(settings.accidental_choices);
        }
        if (row.counts == flats_only || row.counts == sharps_then_flats) {
            c.flats = random.below(settings.accidental_choices);
        }
        c.letter_index = letter_index(c.clef, c.step);
        if (c.key_kind != c_key) c.accidental_order = accidental_order(c.key_kind, c.letter_index);
        c.position = staff_position(c.clef, c.step);
    } while (c.position < range.top || c.position > range.bottom);
    return c;
}

std::vector<Card> admitted_cards(const CardSettings& settings) {
    const DrawRow& row = kDrawRows.at(static_cast<size_t>(settings.selection_index - 1));
    const NoteRange range = card_range(settings);
    std::vector<Card> cards;
    auto add = [&](Clef clef, int step, KeyKind kind, int count) {
        Card c;
        c.clef = clef;
        c.step = step;
        c.key_kind = kind;
        c.sharps = kind == sharp_key ? count : 0;
        c.flats = kind == flat_key ? count : 0;
        c.letter_index = letter_index(c.clef, c.step);
        if (c.key_kind != c_key) c.accidental_order = accidental_order(c.key_kind, c.letter_index);
        c.position = staff_position(c.clef, c.step);
        if (c.position >= range.top && c.position <= range.bottom) cards.push_back(c);
    };
    for (int clef : {bass_clef, treble_clef}) {
        if (row.clef != kRandom && row.clef != clef) continue;
        for (int step = 0; step < 19; ++step) {
            for (int kind : {sharp_key, flat_key, c_key}) {
                // An open kind means sharp or flat, never C, to match below(2) in choose_card.
                if (row.kind == kRandom ? kind == c_key : row.kind != kind) continue;
                // The key of C has no count to vary and gives one card per step; 8 choices give
                // the counts 0 to 7.
                const int counts = kind == c_key ? 1 : settings.accidental_choices;
                for (int n = 0; n < counts; ++n) add(Clef(clef), step, KeyKind(kind), n);
            }
        }
    }
    return cards;
}

}  // namespace vmf
