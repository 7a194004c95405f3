#include "record/answer_history.h"

#include "music/focus.h"

namespace vmf {

RecordReading read_answer_history(std::istream& in, CardHistory& history) {
    return read_record(in, [&](const KeptAnswer& a) {
        add_answer(history, {a.clef, a.position, a.key_name}, answer_outcome(a.right, a.answer_ms));
    });
}

}  // namespace vmf
