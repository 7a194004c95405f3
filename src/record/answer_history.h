// The record's answers by card, in the record's order, for the focused draw,
// the practice summary and the report's list of the cards focus dwells on.
#pragma once

#include <istream>

#include "record/record_file.h"
#include "values/card_history.h"

namespace vmf {

// Adds every answer of the record to the history, the latest last.
RecordReading read_answer_history(std::istream& in, CardHistory& history);

}  // namespace vmf
