/*
 * Keeps the last signal received in one variable that the program polls; a later signal overwrites
 * an earlier one, and nothing here sets it back to 0.
 */
#include "host/stop_signals.h"

#include <signal.h>

namespace vmf {

namespace {

volatile sig_atomic_t g_stop_signal = 0;

extern "C" void note_stop_signal(int signal) { g_stop_signal = signal; }

}  // namespace

void catch_stop_signals(const int* signals, int count) {
    for (int i = 0; i < count; ++i) {
        struct sigaction old {};
        // A null new action makes this call only read the present one, without changing it.
        if (::sigaction(signals[i], nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = note_stop_signal;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signals[i], &action, nullptr);
    }
}

void catch_all_stop_signals() {
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    catch_stop_signals(kSignals, 3);
}

int stop_signal() { return g_stop_signal; }

}  // namespace vmf
