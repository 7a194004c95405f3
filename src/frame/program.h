// The run's resources, handed to the screens: the display, the devices, the
// session record, the random generator and the trace. Only the screens, the
// waits and the flow between screens take it; drawings and rules below them
// take the display and plain values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/display.h"
#include "frame/answer_keeper.h"
#include "frame/devices.h"
#include "frame/trace.h"
#include "host/host.h"
#include "values/card_history.h"
#include "values/name_system.h"
#include "values/random.h"
#include "values/session_state.h"

namespace vmf {

// A practice with an end: after `cards` judged answers, or at the first card
// after `minutes`; 0 for neither.
struct PracticePlan {
    int cards = 0;
    double minutes = 0;
    bool planned() const { return cards > 0 || minutes > 0; }
};

// The practice under way, counted for its summary.
struct PracticeTally {
    double began_at = 0;  // program time
    int64_t answered = 0;
    int64_t right = 0;
    std::vector<int64_t> answer_ms;
};

struct ProgramOptions {
    std::string command_tail{};       // the words that are not options, joined by blanks
    std::optional<uint64_t> seed{};   // instead of the time of day
    AnswerKeeper* answers = nullptr;  // where judged answers are kept
    // How the notes are named to the player.
    NameSystem names = NameSystem::letters;
    bool focus = false;              // cards drawn by the player's answers
    CardHistory* history = nullptr;  // the answers so far, by card (focus, a planned end)
    PracticePlan plan{};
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
    bool focus = false;              // the focused draw instead of the plain one
    CardHistory* history = nullptr;  // answers by card; judged answers are added
    PracticePlan plan;
    PracticeTally practice;
};

}  // namespace vmf
