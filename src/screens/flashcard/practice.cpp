#include "screens/flashcard/practice.h"

#include "screens/flashcard/card_flow.h"
#include "screens/summary/practice_summary.h"

namespace vmf {

namespace {

// Card after card, in a loop: no card's end calls the next one, so hours of
// practice leave the stack as it was. A planned practice ends at the first
// card after its end.
ScreenId next_card(Program& p) {
    for (;;) {
        if (p.plan.planned() && practice_over(p)) return ScreenId::practice_summary;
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
    p.practice = {};
    p.practice.began_at = p.dev.now();
    return next_card(p);
}

ScreenId resume_practice(Program& p) {
    p.display.set_display_mode(DisplayMode::low16);
    return next_card(p);
}

}  // namespace vmf
