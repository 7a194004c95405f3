#include "frame/flow.h"

namespace vmf {

ScreenId screen_after_saver(int current_screen) {
    switch (current_screen) {
        case answer_shown_screen:
        case card_shown_screen:
            return ScreenId::practice_resumed;  // Kept: the interrupted card is dropped unjudged
        case note_range_screen: return ScreenId::note_range;
        default:
            // Every wait with an idle timer records its screen first, so this is
            // the opening screen; there is no interrupted wait left to go back to.
            return ScreenId::opening;
    }
}

void end_program(Program& p) {
    p.dev.caps_lock_off();
    p.display.clear_screen();
    p.display.set_display_mode(DisplayMode::text);
    p.display.set_colours(7, 0);
    p.trace.emit("end");
}

int run_screens(Program& p, const ScreenTable& screens, ScreenId first) {
    ScreenId next = first;
    try {
        while (next != ScreenId::end) {
            try {
                ScreenRoutine routine = screens.routines[static_cast<size_t>(next)];
                next = routine ? routine(p) : ScreenId::end;
            } catch (const ScreenSaverDue&) {
                if (screens.screen_saver) screens.screen_saver(p);
                next = screen_after_saver(p.state.current_screen);
            }
        }
    } catch (const ProgramClosed&) {
        // The window was closed: end as from the opening screen's EXIT.
    }
    end_program(p);
    return 0;
}

}  // namespace vmf
