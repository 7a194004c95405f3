#include "screens/flashcard/practice.h"

#include "screens/flashcard/card_flow.h"

namespace vmf {

namespace {

// Card after card, in a loop: no card's end calls the next one, so hours of
// practice leave the stack as it was.
ScreenId next_card(Program& p) {
    for (;;) {
        p.display.clear_screen();
        switch (run_card(p)) {
            case CardEnd::answered: break;
            case CardEnd::by_esc: return ScreenId::opening;
            case CardEnd::by_exit:
                p.state.exit_requested = false;
                p.dev.mouse_move_to(170, 165);
                return ScreenId::opening;
        }
    }
}

}  // namespace

ScreenId begin_practice(Program& p) {
    p.display.set_display_mode(DisplayMode::low16);
    p.dev.mouse_reset();
    p.dev.mouse_move_to(170, 145);
    return next_card(p);
}

ScreenId resume_practice(Program& p) {
    p.display.set_display_mode(DisplayMode::low16);
    return next_card(p);
}

}  // namespace vmf
