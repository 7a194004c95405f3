// The whole program on a given host: start-up, then the screens until the end.
#pragma once

#include "frame/flow.h"
#include "frame/program.h"
#include "host/host.h"

namespace vmf {

// Every screen routine of the program, for the dispatcher.
ScreenTable program_screens();
// Runs the program to its end; gives the exit status.
int run_program(Host& host, const ProgramOptions& options);

}  // namespace vmf
