// A Program on a host that never shows anything and only counts time, for
// tests of the flashcard steps that take the whole program.
#pragma once

#include "frame/program.h"
#include "frame/start_up.h"
#include "support/fake_host.h"

namespace vmf::testing {

// A program in the flashcard screen's mode with the start-up tables in place.
struct QuietProgram {
    QuietProgram() {
        p.display.set_display_mode(DisplayMode::low16);
        load_black_key_table(p.state);
    }
    FakeHost host;
    Program p{host};
};

}  // namespace vmf::testing
