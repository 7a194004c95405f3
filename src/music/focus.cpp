/*
 * Keeps score of how each card was answered and lets that score steer the draw. add_answer feeds
 * the history, focus_weight turns a card's entry into a weight, and both the draw and the practice
 * list rest on that weight. History entries are found by CardKey, so cards must be looked up with
 * the key card_key makes. The draw also changes the history: it notes the card it chose, which the
 * next draw leaves out.
 */
#include "music/focus.h"

#include <algorithm>

#include "music/note_rules.h"

namespace vmf {

// A wrong answer is a miss however quick it was; a right one at exactly 5000 ms is already slow.
AnswerOutcome answer_outcome(bool right, int64_t answer_ms) {
    if (!right) return AnswerOutcome::missed;
    return answer_ms >= kSlowAnswerMs ? AnswerOutcome::slow : AnswerOutcome::quick;
}

// The first answer to a card creates its entry. seen and misses count all answers added, while
// recent drops its oldest from the front once it holds more than eight.
void add_answer(CardHistory& history, const CardKey& card, AnswerOutcome outcome) {
    CardAnswers& a = history.cards[card];
    ++a.seen;
    if (outcome == AnswerOutcome::missed) ++a.misses;
    a.recent.push_back(outcome);
    if (a.recent.size() > kRecentAnswers) a.recent.erase(a.recent.begin());
}

// Recent answers missed, slow, quick, quick give (1 + 2 + 1) / (1 + 2), about 1.33. The streak is
// counted back from the newest answer and ends at the first that was not quick.
FocusWeight focus_weight(const CardHistory& history, const CardKey& card) {
    FocusWeight w;
    const auto it = history.cards.find(card);
    if (it == history.cards.end()) return w;
    const CardAnswers& a = it->second;
    w.seen = a.seen;
    w.misses = a.misses;
    for (AnswerOutcome o : a.recent) {
        if (o == AnswerOutcome::missed) ++w.recent_misses;
        if (o == AnswerOutcome::slow) ++w.recent_slow;
    }
    for (auto o = a.recent.rbegin(); o != a.recent.rend() && *o == AnswerOutcome::quick; ++o)
        ++w.streak;
    w.streak = std::min(w.streak, kLongestCountedStreak);
    w.weight = double(1 + 2 * w.recent_misses + w.recent_slow) / double(1 + w.streak);
    return w;
}

// With no sharps or flats, a sharp or flat key is also named C once the blank is gone, so those
// cards share one history entry with the key of C.
CardKey card_key(const Card& card) {
    std::string name = key_name_for(card.key_kind, card.sharps, card.flats);
    std::erase(name, ' ');
    return {card.clef, card.position, name};
}

FocusedCard choose_focused_card(const CardSettings& settings, CardHistory& history,
                                Random& random) {
    const std::vector<Card> cards = admitted_cards(settings);
    std::vector<CardKey> keys;
    std::vector<FocusWeight> weights;
    double total = 0;
    for (const Card& c : cards) {
        keys.push_back(card_key(c));
        weights.push_back(focus_weight(history, keys.back()));
        if (keys.back() != history.last_shown) total += weights.back().weight;
    }
    // Only the card shown last is admitted: it comes again.
    const bool only_last = total == 0;
    // Each weight is above 0, so a total of exactly 0 means that no card but the last one was
    // added.
    if (only_last)
        for (const FocusWeight& w : weights) total += w.weight;
    const double chosen = random.next() * total;
    double reached = 0;
    // The size is no valid index; the first card not skipped replaces it. As pick follows each
    // such card, rounding that leaves chosen at or above the final sum still ends on the last one.
    // Weights 3, 1, 1 with chosen 3.5 pass 3 and stop at 4, the second card.
    size_t pick = cards.size();
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!only_last && keys[i] == history.last_shown) continue;
        pick = i;
        reached += weights[i].weight;
        if (chosen < reached) break;
    }
    history.last_shown = keys[pick];
    history.last_weight = weights[pick];
    return {cards[pick], weights[pick]};
}

std::vector<CardToPractise> cards_to_practise(const CardHistory& history,
                                              const std::vector<CardKey>& among, size_t most) {
    std::vector<CardToPractise> found;
    for (const auto& [card, answers] : history.cards) {
        if (!among.empty() && std::find(among.begin(), among.end(), card) == among.end()) continue;
        const FocusWeight w = focus_weight(history, card);
        // A miss followed by two quick answers weighs 3 / 3 = 1 and is off the list again.
        if (w.weight > 1) found.push_back({card, w});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const CardToPractise& a, const CardToPractise& b) {
                         return a.why.weight > b.why.weight;
                     });
    if (found.size() > most) found.resize(most);
    return found;
}

// Octaves change at C, seven steps apart: position 10 lies 43 - 9 = 34 steps up, and 34 / 7 = 4
// makes it B4.
std::string card_name(const CardKey& card) {
    // Diatonic steps above C0: position 1 is D6.
    const int steps = 43 - (card.position - 1);
    const int step = card.clef == treble_clef ? card.position - 1 : card.position - 13;
    const int index = letter_index(card.clef, step);
    int kind = c_key, count = 0;
    // The key keeps only its name, so its count is found by trying all seven sharp and flat keys.
    // Their names differ from each other and from C, which matches none and stays the key of C.
    for (int n = 1; n <= 7; ++n) {
        std::string sharp = key_name_for(sharp_key, n, 0), flat = key_name_for(flat_key, 0, n);
        std::erase(sharp, ' ');
        std::erase(flat, ' ');
        if (card.key_name == sharp) kind = sharp_key, count = n;
        if (card.key_name == flat) kind = flat_key, count = n;
    }
    std::string accidental =
        kind == c_key ? " " : note_accidental(kind, count, count, accidental_order(kind, index));
    std::erase(accidental, ' ');
    return note_letter(index) + accidental + std::to_string(steps / 7) +
           (card.clef == treble_clef ? " treble" : " bass") + ", in " + card.key_name;
}

}  // namespace vmf
