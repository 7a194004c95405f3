// The report's page of planned practice and focus: the practices that ended
// as planned, a mark each on its day, and the cards focus dwells on now.
// Drawn only for a record that has planned practices or focused answers, so
// the report of any other record is as it was.
#pragma once

#include "host/picture.h"
#include "record/report.h"
#include "values/card_history.h"

namespace vmf {

// A practice_end line counted on its day, when the day is covered.
void count_planned_practice(ReportSummary& summary, const KeptAnswer& line);

// Whether the record has anything for the page.
bool has_focus_page(const ReportSummary& summary);

// The cards focus weighs most of the whole record's, at most five.
void add_focus_notes(ReportSummary& summary, const CardHistory& history);

// The page, 640 x 350 as the others.
Picture focus_page(const ReportSummary& summary);

}  // namespace vmf
