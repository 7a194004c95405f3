/*
 * Runs one session of the program on a host that the caller owns. The options are copied into a
 * Program local to the call, the trace is opened, the caller's hook runs, and then start-up and
 * the screen table take over until the program ends. The trace is closed last, so its result can
 * still change the exit status.
 */
#include "app/run_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frame/start_up.h"
#include "host/shown_text.h"
#include "saver/screen_saver.h"
#include "screens/flashcard/practice.h"
#include "screens/opening/main_help.h"
#include "screens/opening/opening_screen.h"
#include "screens/range/note_range_screen.h"
#include "screens/range/range_help.h"
#include "screens/summary/practice_summary.h"

namespace vmf {

ScreenTable program_screens() {
    ScreenTable t;
    t[ScreenId::opening] = run_opening_screen;
    t[ScreenId::main_help] = run_main_help;
    t[ScreenId::note_range] = run_note_range_screen;
    t[ScreenId::range_help] = run_range_help;
    t[ScreenId::practice] = begin_practice;
    t[ScreenId::practice_resumed] = resume_practice;
    t[ScreenId::practice_summary] = run_practice_summary;
    t.screen_saver = run_screen_saver;
    return t;
}

int run_program(Host& host, const ProgramOptions& options, const std::string& trace_path,
                const std::function<void(Program&)>& prepare) {
    Program program(host);
    program.answers = options.answers;
    program.names = options.names;
    program.focus = options.focus;
    program.history = options.history;
    program.plan = options.plan;
    if (!trace_path.empty() && !program.trace.open(trace_path)) {
        // Kept at once, because the calls that build and print the message may change errno.
        int saved = errno;
        std::fprintf(stderr, "flashcards: cannot write the trace to %s: %s\n",
                     shown(trace_path).c_str(), std::strerror(saved));
        return 2;
    }
    // Runs before start_up, so whatever the hook attaches is in place when the first screen draws.
    if (prepare) prepare(program);
    int status = 0;
    try {
        start_up(program, options);
        status = run_screens(program, program_screens());
    } catch (const ProgramClosed&) {
        // The exception skips the assignment to status, so a program closed this way still counts
        // as a normal end, 0.
        end_program(program);
    }
    // A trace that cannot be completed gives 2, whatever status the screens returned.
    if (!program.trace.close()) {
        std::fprintf(stderr, "flashcards: the trace %s could not be written completely\n",
                     shown(trace_path).c_str());
        return 2;
    }
    return status;
}

}  // namespace vmf
