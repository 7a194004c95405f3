#include "music/card_draw.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "music/note_rules.h"
#include "music/quiet_program.h"

namespace vmf {
namespace {

class CardDraw : public ::testing::Test {
protected:
    void select(int clef_mode, int key_family, NoteRange range) {
        s().clef_mode = clef_mode;
        s().key_family = key_family;
        s().selection_index = 4 * clef_mode + key_family + 1;
        s().note_range = range;
    }
    SessionState& s() { return q.p.state; }

    testing::QuietProgram q;
};

constexpr int kDraws = 4000;

TEST_F(CardDraw, EveryCardIsConsistentWithItsSelection) {
    for (int clef_mode = 0; clef_mode < 3; ++clef_mode) {
        for (int family = 0; family < 4; ++family) {
            select(clef_mode, family, {1, 31});
            std::set<int> clefs, kinds, counts;
            for (int i = 0; i < 600; ++i) {
                draw_card(q.p);
                clefs.insert(s().card_clef);
                kinds.insert(s().card_key_kind);
                counts.insert(s().card_key_kind == flat_key ? s().card_flats : s().card_sharps);
                EXPECT_EQ(s().card_position, staff_position(s().card_clef, s().card_step));
                EXPECT_EQ(s().card_letter_index, letter_index(s().card_clef, s().card_step));
                if (s().card_key_kind != c_key) {
                    EXPECT_EQ(s().card_accidental_order,
                              accidental_order(s().card_key_kind, s().card_letter_index));
                }
                if (s().card_key_kind == c_key) {
                    EXPECT_EQ(s().card_sharps + s().card_flats, 0);
                }
                if (family == sharp_keys) {
                    EXPECT_EQ(s().card_flats, 0);
                }
                if (family == flat_keys) {
                    EXPECT_EQ(s().card_sharps, 0);
                }
            }
            std::set<int> want_clefs = clef_mode == treble_clef_mode ? std::set{1}
                                       : clef_mode == bass_clef_mode ? std::set{0}
                                                                     : std::set{0, 1};
            std::set<int> want_kinds = family == key_of_c     ? std::set{2}
                                       : family == sharp_keys ? std::set{0}
                                       : family == flat_keys  ? std::set{1}
                                                              : std::set{0, 1};
            EXPECT_EQ(clefs, want_clefs) << "selection " << s().selection_index;
            EXPECT_EQ(kinds, want_kinds) << "selection " << s().selection_index;
            EXPECT_EQ(counts.size(), family == key_of_c ? 1u : 8u);
        }
    }
}

// The draws come in a fixed order, so a seed always gives the same cards.
TEST_F(CardDraw, DrawsInTheirOrder) {
    select(both_clefs_mode, flat_and_sharp_keys, {1, 31});  // every card accepted at once
    s().accidental_choices = 8;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        q.p.random.seed(seed);
        Random reference(seed);
        draw_card(q.p);
        EXPECT_EQ(s().card_step, reference.below(19));
        EXPECT_EQ(s().card_clef, reference.below(2));
        EXPECT_EQ(s().card_key_kind, reference.below(2));
        EXPECT_EQ(s().card_sharps, reference.below(8));
        EXPECT_EQ(s().card_flats, reference.below(8));
        EXPECT_EQ(q.p.random.next(), reference.next());
    }
}

TEST_F(CardDraw, LimitOneGivesNoAccidentals) {
    for (int family : {sharp_keys, flat_keys, flat_and_sharp_keys}) {
        select(both_clefs_mode, family, {1, 31});
        s().accidental_choices = 1;
        for (int i = 0; i < 500; ++i) {
            draw_card(q.p);
            EXPECT_EQ(s().card_sharps, 0);
            EXPECT_EQ(s().card_flats, 0);
        }
    }
}

TEST_F(CardDraw, FlatAndSharpKeysDrawBothCountsEitherKind) {
    select(treble_clef_mode, flat_and_sharp_keys, {1, 19});
    ASSERT_EQ(s().selection_index, 4);
    std::map<int, int> kinds;
    std::set<std::pair<int, int>> counts;  // (kind, count of that kind)
    std::set<int> other_counts;            // the count drawn for the other kind
    for (int i = 0; i < kDraws; ++i) {
        draw_card(q.p);
        ++kinds[s().card_key_kind];
        bool sharp = s().card_key_kind == sharp_key;
        counts.insert({s().card_key_kind, sharp ? s().card_sharps : s().card_flats});
        other_counts.insert(sharp ? s().card_flats : s().card_sharps);
    }
    EXPECT_NEAR(kinds[sharp_key], kDraws / 2, kDraws / 10);
    EXPECT_NEAR(kinds[flat_key], kDraws / 2, kDraws / 10);
    EXPECT_EQ(counts.size(), 16u);       // 0..7 for both kinds
    EXPECT_EQ(other_counts.size(), 8u);  // the unused count is drawn too
}

TEST_F(CardDraw, NarrowRangeUnderBothClefs) {
    select(both_clefs_mode, key_of_c, {10, 20});
    std::set<std::pair<int, int>> seen;  // (clef, step)
    for (int i = 0; i < kDraws; ++i) {
        draw_card(q.p);
        seen.insert({s().card_clef, s().card_step});
    }
    std::set<std::pair<int, int>> want;
    for (int step = 9; step <= 18; ++step) want.insert({treble_clef, step});
    for (int step = 0; step <= 7; ++step) want.insert({bass_clef, step});
    EXPECT_EQ(seen, want);
    EXPECT_EQ(s().note_range, (NoteRange{10, 20}));
}

TEST_F(CardDraw, OneNoteRangeIsMiddleCUnderEitherClef) {
    select(both_clefs_mode, sharp_keys, {16, 16});
    std::map<std::pair<int, int>, int> seen;
    for (int i = 0; i < kDraws; ++i) {
        draw_card(q.p);
        EXPECT_EQ(s().card_position, 16);
        ++seen[{s().card_clef, s().card_step}];
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[std::make_pair(treble_clef, 15)], kDraws / 2, kDraws / 10);
    EXPECT_NEAR(seen[std::make_pair(bass_clef, 3)], kDraws / 2, kDraws / 10);
}

TEST_F(CardDraw, DefaultRangeOfBothClefsFavoursTheOverlap) {
    select(both_clefs_mode, key_of_c, {1, 31});
    std::map<int, int> positions;
    const int draws = 31000;
    for (int i = 0; i < draws; ++i) {
        draw_card(q.p);
        ++positions[s().card_position];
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
        draw_card(q.p);
        EXPECT_EQ(s().note_range, c.fallback) << "clef mode " << c.clef_mode;
        EXPECT_GE(s().card_position, c.fallback.top);
        EXPECT_LE(s().card_position, c.fallback.bottom);
    }
}

TEST(NoteRangeAdmits, ByClefModeAndRange) {
    struct Case {
        int clef_mode;
        NoteRange range;
        bool admits;
    };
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
