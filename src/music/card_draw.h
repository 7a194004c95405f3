// Choosing a card's note, clef and key within the settings.
#pragma once

#include <vector>

#include "music/card.h"
#include "values/random.h"
#include "values/session_state.h"

namespace vmf {

// What the choice of a card reads from the settings.
struct CardSettings {
    int selection_index = 1;  // 4 * clef_mode + key_family + 1
    int clef_mode = treble_clef_mode;
    int accidental_choices = 8;
    NoteRange note_range{1, 19};
};

CardSettings card_settings(const SessionState& s);

// The range cards are drawn from: the settings' range, or the clef mode's
// default range when it admits no note of the selection's clefs.
NoteRange card_range(const CardSettings& settings);

// Chooses a card's step, clef, key kind, sharps, flats, letter index,
// accidental order and position, drawing again until the note lies in
// card_range. The letter, accidental and key name are left as a new card has
// them, the note value and dot roll too: they come when the card is drawn.
Card choose_card(const CardSettings& settings, Random& random);

// Every card choose_card can give, each once, in a fixed order (clef, step,
// key kind, count); choose_card gives each of them the same chance. The count
// the key does not use is 0.
std::vector<Card> admitted_cards(const CardSettings& settings);

// card_letter_index from card_clef and card_step and, for a sharp or flat key,
// card_accidental_order.
void card_letter_and_order(SessionState& s);

// Whether any StaffPosition that the clef mode's clefs can show lies in range.
bool note_range_admits(int clef_mode, NoteRange range);

}  // namespace vmf
