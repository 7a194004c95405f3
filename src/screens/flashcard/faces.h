// Judging an answer and the faces drawn over the note head: a yellow winking
// face for a right answer, a light-blue crying one for a wrong answer.
#pragma once

#include "frame/program.h"

namespace vmf {

// Right only when the clicked letter and accidental are exactly the card's:
// no enharmonic twins.
bool answer_is_right(const SessionState& s);

// Who gave an answer: a right click on the answer row, or a key played on a
// MIDI keyboard (its note number is kept, as the cells leave the octave out).
struct AnswerBy {
    enum class Device { mouse, midi };
    Device device = Device::mouse;
    int midi_note = 0;

    static AnswerBy mouse() { return {}; }
    static AnswerBy midi(int note) { return {Device::midi, note}; }
};

// Judges the answered cell (clicked_letter, clicked_accidental) against the
// card and draws the face. Every answer, clicked or played, comes this way.
void judge_answer(Program& p, const AnswerBy& by = AnswerBy::mouse());

// The faces, centred on the note head.
void draw_happy_face(Program& p);  // ends with both eyes open
void draw_sad_face(Program& p);    // ends in tear state B

enum class TearState { a, b };
void draw_tears(Program& p, TearState state);

}  // namespace vmf
