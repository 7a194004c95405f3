// One flashcard as a value: the note, its clef and key, what they make of its
// letter, and how it is drawn.
#pragma once

#include <string>

#include "values/session_state.h"

namespace vmf {

struct Card {
    Clef clef = treble_clef;
    int step = 0;  // 0 highest, 18 lowest line or space of the staff
    StaffPosition position = 1;
    KeyKind key_kind = c_key;
    int sharps = 0;
    int flats = 0;
    int letter_index = 1;      // into the letter table (1..21)
    int accidental_order = 0;  // the letter's place in the order of sharps or flats
    std::string letter = "C";
    std::string accidental = " ";
    std::string key_name = "C";
    NoteValue note_value = whole_note;
    int dot_roll = 0;  // 3 gives the note a dot
};

// The card the session holds, and a card put into the session.
Card card_in(const SessionState& s);
void store_card(SessionState& s, const Card& card);

}  // namespace vmf
