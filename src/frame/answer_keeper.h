// Where a judged answer goes besides the face on the card: the record of
// answers that the adult reads later, when the run keeps one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "values/session_state.h"

namespace vmf {

struct JudgedAnswer {
    bool right = false;
    std::string letter;  // the answered cell: letter and " ", "#" or "b"
    std::string accidental;
    std::string by;             // "mouse", "touch" or "midi"
    double answer_seconds = 0;  // from the card being drawn to the answer, program time
    bool focused = false;       // the card was drawn by --focus
};

// An answer time in whole milliseconds, as the record keeps it.
inline int64_t answer_ms_of(double answer_seconds) { return int64_t(answer_seconds * 1000 + 0.5); }

// The end of a practice planned with --cards or --minutes, as its summary
// screen shows it.
struct PracticeSummary {
    int64_t cards = 0;  // judged answers
    int64_t right = 0;
    int64_t median_ms = 0;                   // of the answer times as kept (0 without answers)
    std::vector<std::string> practise_next;  // the names of the cards to practise next
    int planned_cards = 0;                   // 0: no number planned
    double planned_minutes = 0;              // 0: no time planned
};

class AnswerKeeper {
public:
    virtual ~AnswerKeeper() = default;
    // Called once per judged answer, while the card is still in the session.
    virtual void keep(const SessionState& s, const JudgedAnswer& answer) = 0;
    // Called once when a planned practice ends.
    virtual void keep_practice_end(const PracticeSummary&) {}
};

}  // namespace vmf
