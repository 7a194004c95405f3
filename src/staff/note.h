// The card's note: head, stem, fill, flags, dot and ledger lines.
#pragma once

#include "display/display.h"
#include "values/session_state.h"

namespace vmf {

// What a note drawing needs: the step it stands on (0 highest, 18 lowest),
// its value, whether it is dotted, and the centre of its head.
struct NoteLook {
    int step = 0;
    NoteValue value = whole_note;
    bool dotted = false;
    Point head{};
};

// Stems go up on the right below the middle line's space (steps 9 to 18).
constexpr bool stem_up(int step) { return step > 8; }

// The whole note: head; stem, fill and flags as the value asks; the dot;
// ledger lines.
void draw_note(Display& d, const NoteLook& note, int ink);

void draw_note_head(Display& d, const NoteLook& note, int ink);
void draw_stem(Display& d, const NoteLook& note, int ink);
void fill_note_head(Display& d, const NoteLook& note, int ink);
void draw_flag(Display& d, const NoteLook& note, int ink);
void draw_double_flag(Display& d, const NoteLook& note, int ink);
void draw_dot(Display& d, const NoteLook& note, int ink);
void draw_ledger_lines(Display& d, const NoteLook& note, int ink);

}  // namespace vmf
