// Choosing a card's note, clef and key within the settings.
#pragma once

#include "frame/program.h"

namespace vmf {

// Chooses a card: card_step, card_clef, card_key_kind, card_sharps,
// card_flats, card_letter_index, card_accidental_order and card_position,
// drawing again until the note lies in note_range. A range that admits no
// note of the clef mode is first replaced by the clef mode's default range.
void draw_card(Program& p);

// card_letter_index from card_clef and card_step and, for a sharp or flat key,
// card_accidental_order.
void card_letter_and_order(SessionState& s);

// Whether any StaffPosition that the clef mode's clefs can show lies in range.
bool note_range_admits(int clef_mode, NoteRange range);

}  // namespace vmf
