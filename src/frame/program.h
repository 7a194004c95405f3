// The run's resources, handed to the screens: the display, the devices, the
// session record, the random generator and the trace. Only the screens, the
// waits and the flow between screens take it; drawings and rules below them
// take the display and plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "display/display.h"
#include "frame/answer_keeper.h"
#include "frame/devices.h"
#include "frame/trace.h"
#include "host/host.h"
#include "values/name_system.h"
#include "values/random.h"
#include "values/session_state.h"

namespace vmf {

struct ProgramOptions {
    std::string command_tail{};       // the words that are not options, joined by blanks
    std::optional<uint64_t> seed{};   // instead of the time of day
    AnswerKeeper* answers = nullptr;  // where judged answers are kept
    // How the notes are named to the player.
    NameSystem names = NameSystem::letters;
};

struct Program {
    explicit Program(Host& host);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Display display;
    Trace trace;
    Devices dev;
    SessionState state;
    Random random;
    uint64_t seed = 0;
    AnswerKeeper* answers = nullptr;  // where judged answers are kept; none: forgotten
    NameSystem names = NameSystem::letters;
};

}  // namespace vmf
