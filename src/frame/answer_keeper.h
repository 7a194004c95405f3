// Where a judged answer goes besides the face on the card: the record of
// answers that the adult reads later, when the run keeps one.
#pragma once

#include <string>

#include "values/session_state.h"

namespace vmf {

struct JudgedAnswer {
    bool right = false;
    std::string letter;  // the answered cell: letter and " ", "#" or "b"
    std::string accidental;
    std::string by;             // "mouse", "touch" or "midi"
    double answer_seconds = 0;  // from the card being drawn to the answer, program time
};

class AnswerKeeper {
public:
    virtual ~AnswerKeeper() = default;
    // Called once per judged answer, while the card is still in the session.
    virtual void keep(const SessionState& s, const JudgedAnswer& answer) = 0;
};

}  // namespace vmf
