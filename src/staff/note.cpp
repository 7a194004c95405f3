#include "staff/note.h"

namespace vmf {

void draw_note(Program& p) {
    draw_note_head(p);
    int value = p.state.card_note_value;
    if (value >= 2) draw_stem(p);
    if (value >= 3) fill_note_head(p);
    if (value == 4) draw_flag(p);
    if (value == 5) draw_double_flag(p);
    if (p.state.card_dot_roll == 3) draw_dot(p);
    draw_ledger_lines(p);
}

// Drawings follow.
void draw_note_head(Program&) {}
void draw_stem(Program&) {}
void fill_note_head(Program&) {}
void draw_flag(Program&) {}
void draw_double_flag(Program&) {}
void draw_dot(Program&) {}
void draw_ledger_lines(Program&) {}

}  // namespace vmf
