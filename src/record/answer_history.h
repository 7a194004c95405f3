// The record's answers by card, in the record's order, for the focused draw,
// the practice summary and the report's list of the cards focus dwells on.
#pragma once

#include <istream>

#include "record/record_file.h"
#include "values/card_history.h"

namespace vmf {

// A kept answer's card, and how the answer went.
CardKey answered_card(const KeptAnswer& a);
AnswerOutcome kept_outcome(const KeptAnswer& a);

// Adds every answer of the record to the history, the latest last.
RecordReading read_answer_history(std::istream& in, CardHistory& history);

}  // namespace vmf
