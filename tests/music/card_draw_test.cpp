/*
 * Checks the random card draw against expectations worked out apart from it: positions and letters
 * from the note rules, sets of allowed clefs, kinds and counts, and rough frequencies over
 * thousands of draws. A test calls select() to fill the settings, may then change
 * accidental_choices, and calls draw(), which takes the next card from the fixture's random
 * stream. GoogleTest builds a new fixture for each test, so settings and stream do not carry over.
 * The final test asks note_range_admits() whether a clef mode and a range overlap, without
 * drawing.
 */
#include "music/card_draw.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "music/note_rules.h"

namespace vmf {
namespace {

class CardDraw : public ::testing::Test {
protected:
    // Selections are numbered from 1, four key families to a clef mode: clef mode 1 with family 2
    // gives 4 * 1 + 2 + 1 = 7. Index and clef mode are set together so that they cannot disagree.
    void select(int clef_mode, int key_family, NoteRange range) {
        settings.clef_mode = clef_mode;
        settings.selection_index = 4 * clef_mode + key_family + 1;
        settings.note_range = range;
    }
    Card draw() { return choose_card(settings, random); }

    CardSettings settings;
    Random random;
};

constexpr int kDraws = 4000;

TEST_F(CardDraw, EveryCardIsConsistentWithItsSelection) {
    for (int clef_mode = 0; clef_mode < 3; ++clef_mode) {
        for (int family = 0; family < 4; ++family) {
            select(clef_mode, family, {1, 31});
            std::set<int> clefs, kinds, counts;
            for (int i = 0; i < 600; ++i) {
                const Card c = draw();
                clefs.insert(c.clef);
                kinds.insert(c.key_kind);
                // Takes the count that belongs to the card's kind. A card in the key of C falls to
                // sharps, which must be 0, so its set ends with a single value.
                counts.insert(c.key_kind == flat_key ? c.flats : c.sharps);
                EXPECT_EQ(c.position, staff_position(c.clef, c.step));
                EXPECT_EQ(c.letter_index, letter_index(c.clef, c.step));
                if (c.key_kind != c_key) {
                    EXPECT_EQ(c.accidental_order, accidental_order(c.key_kind, c.letter_index));
                }
                if (c.key_kind == c_key) {
                    EXPECT_EQ(c.sharps + c.flats, 0);
                }
                if (family == sharp_keys) {
                    EXPECT_EQ(c.flats, 0);
                }
                if (family == flat_keys) {
                    EXPECT_EQ(c.sharps, 0);
                }
            }
            // The expected sets hold plain numbers (treble 1, bass 0; below, sharp 0, flat 1, C
            // 2), so renumbering the constants fails here.
            std::set<int> want_clefs = clef_mode == treble_clef_mode ? std::set{1}
                                       : clef_mode == bass_clef_mode ? std::set{0}
                                                                     : std::set{0, 1};
            std::set<int> want_kinds = family == key_of_c     ? std::set{2}
                                       : family == sharp_keys ? std::set{0}
                                       : family == flat_keys  ? std::set{1}
                                                              : std::set{0, 1};
            EXPECT_EQ(clefs, want_clefs) << "selection " << settings.selection_index;
            EXPECT_EQ(kinds, want_kinds) << "selection " << settings.selection_index;
            // Eight counts are 0 to 7. With 600 draws for each selection, a count that never turns
            // up by chance is out of the question in practice.
            EXPECT_EQ(counts.size(), family == key_of_c ? 1u : 8u);
        }
    }
}

// The draws come in a fixed order, so a seed always gives the same cards.
TEST_F(CardDraw, DrawsInTheirOrder) {
    select(both_clefs_mode, flat_and_sharp_keys, {1, 31});  // every card accepted at once
    settings.accidental_choices = 8;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        random.seed(seed);
        // A second generator with the same seed replays the numbers the draw used, so the reads
        // below must stay in the draw's own order. A rejected card would take extra numbers and
        // put the two out of step.
        Random reference(seed);
        const Card c = draw();
        EXPECT_EQ(c.step, reference.below(19));
        EXPECT_EQ(c.clef, reference.below(2));
        EXPECT_EQ(c.key_kind, reference.below(2));
        EXPECT_EQ(c.sharps, reference.below(8));
        EXPECT_EQ(c.flats, reference.below(8));
        // Equal next values show that the draw took nothing beyond the five reads above.
        EXPECT_EQ(random.next(), reference.next());
    }
}

TEST_F(CardDraw, LimitOneGivesNoAccidentals) {
    for (int family : {sharp_keys, flat_keys, flat_and_sharp_keys}) {
        select(both_clefs_mode, family, {1, 31});
        // A count is drawn from 0 up to one less than this limit, so 1 leaves only 0.
        settings.accidental_choices = 1;
        for (int i = 0; i < 500; ++i) {
            const Card c = draw();
            EXPECT_EQ(c.sharps, 0);
            EXPECT_EQ(c.flats, 0);
        }
    }
}

TEST_F(CardDraw, FlatAndSharpKeysDrawBothCountsEitherKind) {
    select(treble_clef_mode, flat_and_sharp_keys, {1, 19});
    ASSERT_EQ(settings.selection_index, 4);
    std::map<int, int> kinds;
    std::set<std::pair<int, int>> counts;  // (kind, count of that kind)
    std::set<int> other_counts;            // the count drawn for the other kind
    for (int i = 0; i < kDraws; ++i) {
        const Card c = draw();
        ++kinds[c.key_kind];
        bool sharp = c.key_kind == sharp_key;
        counts.insert({c.key_kind, sharp ? c.sharps : c.flats});
        other_counts.insert(sharp ? c.flats : c.sharps);
    }
    // 2000 are expected, give or take 400. The standard deviation is about 32, so chance alone
    // will not fail this.
    EXPECT_NEAR(kinds[sharp_key], kDraws / 2, kDraws / 10);
    EXPECT_NEAR(kinds[flat_key], kDraws / 2, kDraws / 10);
    EXPECT_EQ(counts.size(), 16u);       // 0..7 for both kinds
    EXPECT_EQ(other_counts.size(), 8u);  // the unused count is drawn too
}

TEST_F(CardDraw, NarrowRangeUnderBothClefs) {
    // A treble position is step + 1 and a bass position step + 13, with steps 0 to 18. In 10..20
    // the treble clef therefore gives steps 9 to 18 (positions 10 to 19) and the bass clef steps 0
    // to 7 (positions 13 to 20).
    select(both_clefs_mode, key_of_c, {10, 20});
    std::set<std::pair<int, int>> seen;  // (clef, step)
    for (int i = 0; i < kDraws; ++i) {
        const Card c = draw();
        seen.insert({c.clef, c.step});
    }
    std::set<std::pair<int, int>> want;
    for (int step = 9; step <= 18; ++step) want.insert({treble_clef, step});
    for (int step = 0; step <= 7; ++step) want.insert({bass_clef, step});
    EXPECT_EQ(seen, want);
    // A range that the clefs can meet is kept as chosen, even where one clef covers just a part of
    // it.
    EXPECT_EQ(card_range(settings), (NoteRange{10, 20}));
}

TEST_F(CardDraw, OneNoteRangeIsMiddleCUnderEitherClef) {
    select(both_clefs_mode, sharp_keys, {16, 16});
    std::map<std::pair<int, int>, int> seen;
    for (int i = 0; i < kDraws; ++i) {
        const Card c = draw();
        EXPECT_EQ(c.position, 16);
        ++seen[{c.clef, c.step}];
    }
    // Checked before the lookups, because operator[] would quietly add a missing pair with count
    // 0.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[std::make_pair(treble_clef, 15)], kDraws / 2, kDraws / 10);
    EXPECT_NEAR(seen[std::make_pair(bass_clef, 3)], kDraws / 2, kDraws / 10);
}

TEST_F(CardDraw, DefaultRangeOfBothClefsFavoursTheOverlap) {
    select(both_clefs_mode, key_of_c, {1, 31});
    std::map<int, int> positions;
    // A pair is expected 31000 / 38 = 815 times, within 203. Position 1 may thus lie in 612..1018
    // and position 16 in 1428..1834, and as these bands do not meet, an even draw over positions
    // would fail.
    const int draws = 31000;
    for (int i = 0; i < draws; ++i) {
        const Card c = draw();
        ++positions[c.position];
    }
    ASSERT_EQ(positions.size(), 31u);
    // 38 equally likely (clef, step) pairs; positions 13..19 have two each.
    EXPECT_NEAR(positions[1], draws / 38, draws / 38 / 4);
    EXPECT_NEAR(positions[16], 2 * draws / 38, draws / 38 / 4);
}

// No position that the clefs can show lies in the range: the draw falls back
// to the clef mode's default range instead of drawing for ever.
TEST_F(CardDraw, RangeOutsideTheClefFallsBackToTheDefaultRange) {
    struct Case {
        int clef_mode;
        NoteRange range;
        NoteRange fallback;
    };
    // Treble positions are 1 to 19 and bass positions 13 to 31, so {20, 20} and {1, 12} each miss
    // by a single place. The last row has its top below its bottom and so holds no position at
    // all.
    const Case cases[] = {
        {treble_clef_mode, {25, 31}, {1, 19}},
        {treble_clef_mode, {20, 20}, {1, 19}},
        {bass_clef_mode, {1, 12}, {13, 31}},
        {bass_clef_mode, {32, 40}, {13, 31}},
        {both_clefs_mode, {0, 0}, {1, 31}},
        {treble_clef_mode, {15, 3}, {1, 19}},  // ends the wrong way round
    };
    for (const Case& c : cases) {
        select(c.clef_mode, flat_keys, c.range);
        const Card card = draw();
        EXPECT_EQ(card_range(settings), c.fallback) << "clef mode " << c.clef_mode;
        // Positions count downwards from the highest note, so top is the smaller number.
        EXPECT_GE(card.position, c.fallback.top);
        EXPECT_LE(card.position, c.fallback.bottom);
    }
}

TEST(NoteRangeAdmits, ByClefModeAndRange) {
    struct Case {
        int clef_mode;
        NoteRange range;
        bool admits;
    };
    // One shared position is enough: {19, 31} meets the treble clef at 19 alone, and {12, 13} the
    // bass clef at 13 alone. A reversed range such as {10, 5} is empty and admits nothing,
    // although both its ends are treble positions.
    const Case cases[] = {
        {treble_clef_mode, {1, 19}, true},   {treble_clef_mode, {19, 31}, true},
        {treble_clef_mode, {20, 31}, false}, {bass_clef_mode, {13, 13}, true},
        {bass_clef_mode, {1, 12}, false},    {bass_clef_mode, {12, 13}, true},
        {both_clefs_mode, {31, 31}, true},   {both_clefs_mode, {1, 1}, true},
        {both_clefs_mode, {32, 35}, false},  {both_clefs_mode, {-3, 0}, false},
        {treble_clef_mode, {10, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(note_range_admits(c.clef_mode, c.range), c.admits)
            << c.clef_mode << " " << c.range.top << ".." << c.range.bottom;
    }
}

}  // namespace
}  // namespace vmf
