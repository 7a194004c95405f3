// Judging an answer and the faces drawn over the note head: a yellow winking
// face for a right answer, a light-blue crying one for a wrong answer.
#pragma once

#include "frame/program.h"

namespace vmf {

// Right only when the clicked letter and accidental are exactly the card's:
// no enharmonic twins.
bool answer_is_right(const SessionState& s);

// Judges the clicked cell against the card and draws the face.
void judge_answer(Program& p);

// The faces, centred on the note head.
void draw_happy_face(Program& p);  // ends with both eyes open
void draw_sad_face(Program& p);    // ends in tear state B

enum class TearState { a, b };
void draw_tears(Program& p, TearState state);

}  // namespace vmf
