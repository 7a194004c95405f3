// Start-up: the session record, the tables and the first display mode.
#pragma once

#include <string_view>

#include "frame/program.h"

namespace vmf {

// Everything start-up does before the opening screen is entered.
void start_up(Program& p, const ProgramOptions& options);
// The screen saver delay from the command tail ("T30" gives 30).
int16_t parse_command_line(std::string_view tail);
// Fills the 257 saver palette values (element 0 is never loaded).
void build_saver_palette(std::array<int32_t, 257>& palette);
// The keyboard's black-key places (23 values, the rest 0).
void load_black_key_table(SessionState& s);
// note_range from clef_mode: treble 1..19, bass 13..31, both 1..31.
void apply_clef_default_range(SessionState& s);

}  // namespace vmf
