// The opening screen: key family, limit and clef; BEGIN, HELP, EXIT.
#pragma once

#include <optional>
#include <string_view>

#include "frame/flow.h"

namespace vmf {

// Draws the screen and handles input; gives practice, main_help, note_range or end.
ScreenId run_opening_screen(Program& p);

// A left click at (x, y): erases the marks, applies the click; when the screen
// stays, draws the marks again and gives nothing.
std::optional<ScreenId> handle_opening_click(Program& p, int x, int y);

// A key as read_key gave it (only its last character counts): erases the marks,
// applies the key; when the screen stays, draws the marks again and gives nothing.
std::optional<ScreenId> handle_opening_key(Program& p, std::string_view key);

}  // namespace vmf
