// The whole program on a given host: start-up, then the screens until the end.
#pragma once

#include <functional>
#include <string>

#include "frame/flow.h"
#include "frame/program.h"
#include "host/host.h"

namespace vmf {

// Every screen routine of the program, for the dispatcher.
ScreenTable program_screens();
// Runs the program to its end, writing the trace to trace_path unless it is
// empty; gives the exit status (2 when the trace could not be written).
// prepare, when given, sees the program before it starts (its trace open).
int run_program(Host& host, const ProgramOptions& options, const std::string& trace_path = {},
                const std::function<void(Program&)>& prepare = {});

}  // namespace vmf
