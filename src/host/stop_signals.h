// SIGTERM, SIGINT and SIGHUP as a request to end the program, the way closing
// its window does: the handler only notes the signal, and the hosts look at
// the note at their next poll, so the run ends through its normal path (the
// `end` event, every file completed).
#pragma once

namespace vmf {

// Installs the handlers for the signals given (0-terminated list not needed:
// count and array). Signals ignored at start (nohup) stay ignored.
void catch_stop_signals(const int* signals, int count);
// SIGTERM, SIGINT and SIGHUP.
void catch_all_stop_signals();
// The signal that asked the program to end, or 0.
int stop_signal();

}  // namespace vmf
