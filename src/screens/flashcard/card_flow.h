// One card's life on the flashcard screen: chosen, drawn, answered, revealed.
#pragma once

#include "frame/program.h"

namespace vmf {

enum class CardEnd {
    answered,  // the answer was revealed and the after-answer wait is over
    by_esc,    // Esc in the card's wait; the pointer is hidden
    by_exit,   // a click on EXIT
};

// Chooses a new card, draws it on the cleared screen and runs it to its end.
CardEnd run_card(Program& p);

// The same for the card already chosen in the session (what draw_card left):
// drawn, waited for, revealed.
CardEnd run_chosen_card(Program& p);

// Everything the card shows, in its order: page, boxes, staff, clef, note,
// key signature, and the card's letter, accidental and key name. The pointer
// must be hidden.
void draw_card_screen(Program& p);

}  // namespace vmf
