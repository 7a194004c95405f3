// The flow between screens. Every screen routine draws itself, runs its wait
// and returns the screen to enter next; one dispatcher loop enters them, so
// nothing re-enters a screen from inside another screen's wait and the stack
// stays flat however long the program runs.
#pragma once

#include <array>

#include "frame/program.h"

namespace vmf {

// Thrown by a wait whose idle timer ran out. The dispatcher runs the screen
// saver and enters the screen recorded in current_screen afresh.
struct ScreenSaverDue {};

enum class ScreenId {
    opening,           // the opening screen, drawn from its start
    main_help,         // the main help page
    note_range,        // the note range screen, drawn from its start
    range_help,        // the note range help pages
    practice,          // practice begins: 320 x 200 mode, mouse reset, first card
    practice_resumed,  // after the screen saver: 320 x 200 mode, a new card
    practice_summary,  // the end of a planned practice
    end,               // the program ends
    count
};

using ScreenRoutine = ScreenId (*)(Program&);

struct ScreenTable {
    std::array<ScreenRoutine, static_cast<size_t>(ScreenId::count)> routines{};
    ScreenRoutine screen_saver = nullptr;  // returns when the player is active again
    ScreenRoutine& operator[](ScreenId id) { return routines[static_cast<size_t>(id)]; }
};

// Where the program goes after the screen saver, by current_screen.
ScreenId screen_after_saver(int current_screen);

// Runs screens from `first` until one returns ScreenId::end or the window is
// closed, then ends the program. Returns the exit status (0).
int run_screens(Program& program, const ScreenTable& screens, ScreenId first = ScreenId::opening);

// Puts the display back into the text mode, turns Caps Lock off; the end.
void end_program(Program& program);

}  // namespace vmf
