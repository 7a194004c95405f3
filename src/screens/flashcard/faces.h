// Judging an answer and the faces drawn over the note head: a yellow winking
// face for a right answer, a light-blue crying one for a wrong answer.
#pragma once

#include "frame/program.h"

namespace vmf {

// Right only when the clicked letter and accidental are exactly the card's:
// no enharmonic twins.
bool answer_is_right(const SessionState& s);

// Who gave an answer: a right click on the answer row, a finger (a tap
// there or the page's answer pad), or a key played on a MIDI keyboard (its
// note number is kept, as the cells leave the octave out).
struct AnswerBy {
    enum class Device { mouse, touch, midi };
    Device device = Device::mouse;
    int midi_note = 0;

    static AnswerBy mouse() { return {}; }
    static AnswerBy touch() { return {Device::touch, 0}; }
    static AnswerBy midi(int note) { return {Device::midi, note}; }
    // "mouse", "touch" or "midi", as the trace and the record name it.
    const char* name() const {
        return device == Device::midi ? "midi" : device == Device::touch ? "touch" : "mouse";
    }
};

// Judges the answered cell (clicked_letter, clicked_accidental) against the
// card and draws the face. Every answer, clicked or played, comes this way.
void judge_answer(Program& p, const AnswerBy& by = AnswerBy::mouse());

// The faces over the note head, each with its short animation: the happy
// face winks, the sad one cries; one delay unit between the frames.
void show_happy_face(Program& p);  // ends with both eyes open
void show_sad_face(Program& p);    // ends in tear state B

// The frames, centred on `centre` in the ink colour `ink`.
void draw_happy_face(Display& d, Point centre, int ink);  // both eyes open
void draw_wink(Display& d, Point centre);                 // the eyes shut
void draw_happy_eyes(Display& d, Point centre);           // and open again
void draw_sad_face(Display& d, Point centre, int ink);    // in tear state B

enum class TearState { a, b };
void draw_tears(Display& d, Point centre, TearState state, int ink);

}  // namespace vmf
