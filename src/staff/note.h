// The card's note: head, stem, fill, flags, dot and ledger lines, drawn at
// (note_head_x, note_head_y) for card_step.
#pragma once

#include "frame/program.h"

namespace vmf {

// Stems go up on the right below the middle line's space (steps 9 to 18).
constexpr bool stem_up(int step) { return step > 8; }

// The whole note for card_note_value and card_dot_roll: head; stem, fill and
// flags as the value asks; the dot when card_dot_roll is 3; ledger lines.
void draw_note(Program& p);

void draw_note_head(Program& p);
void draw_stem(Program& p);
void fill_note_head(Program& p);
void draw_flag(Program& p);
void draw_double_flag(Program& p);
void draw_dot(Program& p);
void draw_ledger_lines(Program& p);

}  // namespace vmf
