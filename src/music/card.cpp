/*
 * Copies a flashcard between the session's separate fields and a Card value, field for field in
 * both directions, so a card read out and stored again leaves the session's card as it was.
 */
#include "music/card.h"

namespace vmf {

Card card_in(const SessionState& s) {
    // The values go to Card's members by position, so this list must keep their order; two swapped
    // ints would still compile.
    return {Clef(s.card_clef), s.card_step,       s.card_position,     KeyKind(s.card_key_kind),
            s.card_sharps,     s.card_flats,      s.card_letter_index, s.card_accidental_order,
            s.card_letter,     s.card_accidental, s.key_name,          s.card_note_value,
            s.card_dot_roll};
}

void store_card(SessionState& s, const Card& card) {
    s.card_clef = card.clef;
    s.card_step = card.step;
    s.card_position = card.position;
    s.card_key_kind = card.key_kind;
    s.card_sharps = card.sharps;
    s.card_flats = card.flats;
    s.card_letter_index = card.letter_index;
    s.card_accidental_order = card.accidental_order;
    s.card_letter = card.letter;
    s.card_accidental = card.accidental;
    s.key_name = card.key_name;
    s.card_note_value = card.note_value;
    s.card_dot_roll = card.dot_roll;
}

}  // namespace vmf
