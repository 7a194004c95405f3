// The end of a practice planned with --cards or --minutes: what was answered,
// how many were right, the median answer time and the cards to practise next.
#pragma once

#include "frame/flow.h"

namespace vmf {

// Whether the planned practice is over: its answers given or its time past.
bool practice_over(Program& p);

// The figures of the practice so far, the cards to practise next among those
// the settings admit.
PracticeSummary practice_summary(const Program& p);

// Keeps the summary in the record, draws it and waits for a left click or a
// key; then the opening screen.
ScreenId run_practice_summary(Program& p);

}  // namespace vmf
