// Focus: the card draw that follows the player's answers. Each card the
// settings admit weighs
//     (1 + 2 x its misses + its slow answers, of its last 8 answers)
//     / (1 + the right, quick answers it got in a row most recently, at most 7),
// a card never asked weighing 1; the next card is drawn with chances in
// proportion to the weights, the card shown last left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "music/card.h"
#include "music/card_draw.h"
#include "values/card_history.h"
#include "values/random.h"

namespace vmf {

inline constexpr size_t kRecentAnswers = 8;      // the answers of a card that count
inline constexpr int64_t kSlowAnswerMs = 5000;   // a right answer this slow or slower is slow
inline constexpr int kLongestCountedStreak = 7;  // the weight falls to 1/8 at most

AnswerOutcome answer_outcome(bool right, int64_t answer_ms);

// Adds one judged answer to the card's history.
void add_answer(CardHistory& history, const CardKey& card, AnswerOutcome outcome);

FocusWeight focus_weight(const CardHistory& history, const CardKey& card);

// The card as the player meets it.
CardKey card_key(const Card& card);

struct FocusedCard {
    Card card;
    FocusWeight why;
};

// Draws a card among the admitted ones by their weights with one random
// number; the card shown last is left out unless it is the only one. Records
// the chosen card and its weight as the ones shown last.
FocusedCard choose_focused_card(const CardSettings& settings, CardHistory& history, Random& random);

struct CardToPractise {
    CardKey card;
    FocusWeight why;
};

// The cards focus dwells on: asked, recently missed or slow (weight above 1),
// the heaviest first (ties in card order); only those in `among` when it is
// not empty; at most `most`.
std::vector<CardToPractise> cards_to_practise(const CardHistory& history,
                                              const std::vector<CardKey>& among, size_t most);

// "F#5 treble, in D": the note with its octave, the clef and the key.
std::string card_name(const CardKey& card);

}  // namespace vmf
