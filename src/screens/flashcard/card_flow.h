// One card's life on the flashcard screen: chosen, drawn, answered, revealed.
#pragma once

#include "frame/program.h"
#include "staff/note.h"

namespace vmf {

enum class CardEnd {
    answered,  // the answer was revealed and the after-answer wait is over
    by_esc,    // Esc in the card's wait; the pointer is hidden
    by_exit,   // a click on EXIT
};

// Chooses a new card, draws it on the cleared screen and runs it to its end.
CardEnd run_card(Program& p);

// Chooses a new card within the settings and puts it into the session; a
// range that admits no note of the clef mode is first replaced by the clef
// mode's default range.
void choose_next_card(Program& p);

// The same for the card already chosen in the session (what choose_next_card left):
// drawn, waited for, revealed.
CardEnd run_chosen_card(Program& p);

// Everything the card shows, in its order: page, boxes, staff, clef, note,
// key signature, and the card's letter, accidental and key name. The pointer
// must be hidden.
void draw_card_screen(Program& p);

// The card's note as the staff draws it: its step, value and dot roll, at
// (note_head_x, note_head_y).
NoteLook card_note_look(const SessionState& s);

// The staff lines again, unbroken through the note and the signs; keys typed
// while the card was drawn are dropped first.
void redraw_staff_lines(Program& p);

}  // namespace vmf
