// What the player's answers say about each card, as plain values: the
// focused card draw weighs them, the practice summary and the report name
// the cards they point to.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "values/session_state.h"

namespace vmf {

// A card as the player meets it: the clef, the note's place and the key. A
// sharp or flat key without accidentals is the key of C, as the card shows it.
struct CardKey {
    int clef = treble_clef;
    StaffPosition position = 1;
    std::string key_name = "C";  // without the padding blank: "C", "F#", "Bb"
    // (The web edition's library has no <=> for strings yet: spelt out.)
    bool operator==(const CardKey&) const = default;
    bool operator<(const CardKey& o) const {
        return std::tie(clef, position, key_name) < std::tie(o.clef, o.position, o.key_name);
    }
};

// How one judged answer went.
enum class AnswerOutcome : uint8_t { missed, slow, quick };

struct CardAnswers {
    int64_t seen = 0;                   // every judged answer to the card
    int64_t misses = 0;                 // of them wrong
    std::vector<AnswerOutcome> recent;  // the latest few, the oldest first
};

// A card's weight in the focused draw, and what made it.
struct FocusWeight {
    double weight = 1;
    int64_t seen = 0;    // every answer to the card
    int64_t misses = 0;  // every miss
    int recent_misses = 0;
    int recent_slow = 0;
    int streak = 0;  // right, quick answers in a row at the end
};

struct CardHistory {
    std::map<CardKey, CardAnswers> cards;
    std::optional<CardKey> last_shown;  // the card the focused draw chose last
    FocusWeight last_weight;            // and its weight then
};

}  // namespace vmf
