/*
 * Replays the kept answers of a record into the card history, judging each by its rightness and
 * time with the same rule that answer_outcome applies elsewhere.
 */
#include "record/answer_history.h"

#include "music/focus.h"

namespace vmf {

CardKey answered_card(const KeptAnswer& a) { return {a.clef, a.position, a.key_name}; }

AnswerOutcome kept_outcome(const KeptAnswer& a) { return answer_outcome(a.right, a.answer_ms); }

RecordReading read_answer_history(std::istream& in, CardHistory& history) {
    return read_record(
        in, [&](const KeptAnswer& a) { add_answer(history, answered_card(a), kept_outcome(a)); });
}

}  // namespace vmf
