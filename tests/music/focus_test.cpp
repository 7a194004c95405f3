// The focused card draw: a card's weight by its answers, and what a record
// makes of the cards over many draws.
#include "music/focus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/keeping.h"
#include "music/note_rules.h"
#include "record/kept_answer.h"
#include "support/headless.h"

namespace vmf {
namespace {

using Outcomes = std::vector<AnswerOutcome>;
// One-letter names keep the answer lists below short. The lists run from the oldest answer to the
// latest.
constexpr AnswerOutcome M = AnswerOutcome::missed;
constexpr AnswerOutcome S = AnswerOutcome::slow;
constexpr AnswerOutcome Q = AnswerOutcome::quick;

TEST(FocusWeight, FollowsTheLatestAnswersOfTheCard) {
    struct Case {
        Outcomes answers;
        double weight;
        const char* why;
    };
    // The rows fit one rule over the last eight answers: 1, plus 2 for a miss and 1 for a slow
    // answer, halved for each quick answer at the end of the list, three times at most. So {M, Q}
    // is (1 + 2) / 2 = 1.5, eight misses give 1 + 16 = 17, and {S, Q, S} is 1 + 1 + 1 = 3, as its
    // quick answer is not at the end.
    const Case cases[] = {
        {{}, 1, "never asked"},
        {{M}, 3, "one miss"},
        {{S}, 2, "one slow answer"},
        {{Q}, 0.5, "one quick answer"},
        {{M, Q}, 1.5, "a miss, then right and quick"},
        {{M, M, M, M, M, M, M, M}, 17, "eight misses"},
        {{Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q}, 1.0 / 8, "right and quick again and again"},
        {{M, M, Q, Q, Q, Q, Q, Q, Q, Q}, 1.0 / 8, "old misses forgotten after eight answers"},
        {{Q, Q, Q, Q, Q, Q, Q, M}, 3, "a miss ends the run of quick answers"},
        {{S, Q, S}, 3, "slow answers add, a quick one between them counts for nothing"},
    };
    const CardKey card{treble_clef, 10, "C"};
    for (const Case& c : cases) {
        // A new history for each row, or the answers of earlier rows would count towards this one.
        CardHistory history;
        for (AnswerOutcome o : c.answers) add_answer(history, card, o);
        const FocusWeight w = focus_weight(history, card);
        EXPECT_DOUBLE_EQ(w.weight, c.weight) << c.why;
        // Seen and misses cover the whole history and not just the last eight answers: the row
        // with two old misses still reports 10 seen and 2 missed, though its weight has forgotten
        // them.
        EXPECT_EQ(w.seen, int64_t(c.answers.size())) << c.why;
        EXPECT_EQ(w.misses, std::count(c.answers.begin(), c.answers.end(), M)) << c.why;
    }
}

TEST(FocusWeight, AnAnswerIsMissedSlowOrQuick) {
    EXPECT_EQ(answer_outcome(false, 100), M);
    EXPECT_EQ(answer_outcome(true, kSlowAnswerMs - 1), Q);
    // The limit itself already counts as slow; one millisecond less is quick.
    EXPECT_EQ(answer_outcome(true, kSlowAnswerMs), S);
}

TEST(FocusNames, ACardIsNamedWithItsOctaveKeyAndClef) {
    EXPECT_EQ(card_name({treble_clef, 16, "C"}), "C4 treble, in C");
    EXPECT_EQ(card_name({bass_clef, 16, "C"}), "C4 bass, in C");
    // The name carries the accidental that the key gives the letter: position 6 is F5, and D major
    // sharpens F. The octave follows the written letter, so position 9 in Cb is Cb5 although it
    // sounds as B4.
    EXPECT_EQ(card_name({treble_clef, 6, "D"}), "F#5 treble, in D");
    EXPECT_EQ(card_name({bass_clef, 31, "Gb"}), "Bb1 bass, in Gb");
    EXPECT_EQ(card_name({treble_clef, 1, "F"}), "D6 treble, in F");
    EXPECT_EQ(card_name({treble_clef, 9, "Cb"}), "Cb5 treble, in Cb");
}

// The cards that sharp-key and flat-key cards without accidentals show are
// the key of C's.
TEST(FocusCards, ACardWithoutAccidentalsIsInTheKeyOfC) {
    Card sharp;
    sharp.key_kind = sharp_key;
    sharp.position = 4;
    Card flat = sharp;
    flat.key_kind = flat_key;
    flat.sharps = 5;  // left over by the draw, not the card's
    EXPECT_EQ(card_key(sharp), (CardKey{treble_clef, 4, "C"}));
    EXPECT_EQ(card_key(flat), (CardKey{treble_clef, 4, "C"}));
    // With flats above 0 the key comes from the flats alone: two flats make Bb, and the five
    // leftover sharps still do not matter.
    flat.flats = 2;
    EXPECT_EQ(card_key(flat), (CardKey{treble_clef, 4, "Bb"}));
}

// The admitted cards are exactly those the plain draw gives.
TEST(FocusCards, TheAdmittedCardsAreThoseOfThePlainDraw) {
    struct Case {
        int selection_index, clef_mode, accidental_choices;
        NoteRange range;
    };
    const Case cases[] = {
        {1, treble_clef_mode, 8, {1, 19}},  {4, treble_clef_mode, 3, {5, 12}},
        {7, bass_clef_mode, 8, {13, 31}},   {12, both_clefs_mode, 8, {1, 31}},
        {10, both_clefs_mode, 2, {14, 17}}, {9, both_clefs_mode, 8, {16, 16}},
    };
    for (const Case& c : cases) {
        const CardSettings settings{c.selection_index, c.clef_mode, c.accidental_choices, c.range};
        std::set<CardKey> admitted;
        // Both sides go through card_key, so cards that differ only in an unused count become one
        // entry before the sets are compared.
        for (const Card& card : admitted_cards(settings)) admitted.insert(card_key(card));
        std::set<CardKey> drawn;
        Random random(3);
        // The widest row, selection 12, has 38 clef and step pairs in 15 keys, 570 cards. A card
        // outside the key of C comes up once in 38 * 16 = 608 draws, about 33 times in 20000, so a
        // gap in the drawn set means a real difference.
        for (int i = 0; i < 20000; ++i) drawn.insert(card_key(choose_card(settings, random)));
        EXPECT_EQ(admitted, drawn) << "selection " << c.selection_index;
    }
}

// A record of 12 answers to one card, 10 of them missed, and 30 right and
// fast ones to another, as lines of a record file.
class FocusedRecord : public ::testing::Test {
protected:
    static inline const CardKey kMissed{treble_clef, 10, "C"};  // B4
    static constexpr int kKnownPosition = 5;                    // G5

    FocusedRecord() {
        dir = test::make_temp_dir("flashcards-focus");
        record = dir + "/record.jsonl";
        // The stream is local to the constructor, so the file is flushed and closed before
        // history() reads it.
        std::ofstream out(record);
        auto answer = [&](int position, bool right, int64_t ms, int second) {
            KeptAnswer a;
            a.time = "2026-12-20T12:00:" + std::string(second < 10 ? "0" : "") +
                     std::to_string(second % 60) + "+00:00";
            a.player = "ann";
            a.position = position;
            // Holds for the treble clef only, where position 1 is step 0.
            a.step = position - 1;
            a.letter = note_letter(letter_index(treble_clef, a.step));
            a.key_name = "C";
            // "A" is wrong for both cards, whose letters are B and G.
            a.answer_letter = right ? a.letter : "A";
            a.right = right;
            a.answer_ms = ms;
            a.by = "mouse";
            out << answer_line(a);
        };
        // Answers 0 and 5 are right and the other ten missed. The last eight are answers 4 to 11,
        // seven of them misses, which puts the weight at 15 or more.
        for (int i = 0; i < 12; ++i) answer(kMissed.position, i == 0 || i == 5, 1500, i);
        // A line that is no answer. The reader has to pass over it without a message, since
        // history() expects an empty error text.
        out << R"({"time":"2026-12-20T12:01:00+00:00","event":"practice_end","cards":3})" << '\n';
        // The seconds start again at 0, so these times overlap those of the missed card; within
        // each card they still rise.
        for (int i = 0; i < 30; ++i) answer(kKnownPosition, true, 900, i);
    }
    ~FocusedRecord() override { std::filesystem::remove_all(dir); }

    // Reads the file afresh on each call, so a test can add answers to its copy without touching
    // the record.
    CardHistory history() const {
        Options options;
        options.record_path = record;
        CardHistory h;
        std::ostringstream err;
        EXPECT_TRUE(read_card_history(options, true, h, err));
        EXPECT_EQ(err.str(), "");
        return h;
    }

    std::string dir;
    std::string record;
};

TEST_F(FocusedRecord, MissedCardsComeMoreOftenKnownOnesLessAndEveryCardStillComes) {
    const CardSettings settings{1, treble_clef_mode, 8, {1, 19}};  // treble, key of C
    const CardKey known{treble_clef, kKnownPosition, "C"};
    CardHistory h = history();
    EXPECT_EQ(h.cards.at(kMissed).misses, 10);
    EXPECT_EQ(h.cards.at(known).seen, 30);

    constexpr int kDraws = 2000;
    std::map<CardKey, int> plain, focused;
    // Two generators, because the two kinds of draw need not use the same amount of random
    // numbers. A shared one would let each disturb the other.
    Random plain_random(17), focused_random(17);
    // Empty at first, and an empty optional equals no card, so the first draw passes the check for
    // repeats.
    std::optional<CardKey> last;
    for (int i = 0; i < kDraws; ++i) {
        ++plain[card_key(choose_card(settings, plain_random))];
        const CardKey card = card_key(choose_focused_card(settings, h, focused_random).card);
        ++focused[card];
        EXPECT_NE(card, last) << "the card just shown came again at draw " << i;
        last = card;
    }
    // 19 cards: about 105 each without focus.
    EXPECT_GT(focused[kMissed], 3 * plain[kMissed]);
    // A known card must come less than a quarter as often as in the plain draw, under about 26
    // times in 2000, yet the next line forbids it to vanish.
    EXPECT_LT(4 * focused[known], plain[known]);
    EXPECT_GT(focused[known], 0);
    EXPECT_EQ(focused.size(), 19u) << "every admitted card comes";
    for (const auto& [card, count] : focused) {
        EXPECT_EQ(card.clef, treble_clef);
        EXPECT_EQ(card.key_name, "C");
        EXPECT_GE(card.position, 1);
        EXPECT_LE(card.position, 19);
    }
}

TEST_F(FocusedRecord, TheSameSeedAndRecordGiveTheSameCards) {
    const CardSettings settings{12, both_clefs_mode, 8, {8, 24}};
    auto cards = [&](uint64_t seed) {
        // The history is loaded again for each run, so the comparison covers reading the record as
        // well as the draw.
        CardHistory h = history();
        Random random(seed);
        std::vector<CardKey> drawn;
        for (int i = 0; i < 300; ++i)
            drawn.push_back(card_key(choose_focused_card(settings, h, random).card));
        return drawn;
    };
    EXPECT_EQ(cards(4), cards(4));
    EXPECT_NE(cards(4), cards(5));
}

TEST_F(FocusedRecord, TheCardsToPractiseAreTheMissedOnes) {
    CardHistory h = history();
    add_answer(h, {bass_clef, 20, "D"}, S);
    // An empty list of cards sets no restriction. Three are asked for but two come back: the
    // missed card first, then the one answered slowly. The card known well is left out instead of
    // filling the third place.
    const auto next = cards_to_practise(h, {}, 3);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].card, kMissed);
    EXPECT_EQ(card_name(next[1].card), "F#3 bass, in D");
    EXPECT_TRUE(cards_to_practise(h, {{treble_clef, 1, "C"}}, 3).empty())
        << "only among the cards asked for";
}

}  // namespace
}  // namespace vmf
