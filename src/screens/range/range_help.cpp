#include "screens/range/range_help.h"

#include <span>

#include "frame/idle.h"
#include "host/keys.h"
#include "screens/range/range_help_pages.h"
#include "screens/range/range_input.h"

namespace vmf {

namespace {

// Every page drawn is a screen of its own in the trace, with its number.
void draw_help_page(Program& p, int page, std::span<const HelpLine> lines) {
    Display& d = p.display;
    d.set_display_mode(DisplayMode::high16);
    d.clear_screen();
    d.draw_box({1, 1}, {639, 349}, 12);
    d.draw_box({3, 3}, {637, 347}, 11);
    for (const HelpLine& line : lines) {
        d.set_colours(line.colour);
        d.set_text_cursor(line.row, line.column);
        d.print_text(line.text);
    }
    p.trace.emit("screen", {{"name", "range_help"}, {"page", page}});
}

// Until a button is down or a key is typed; a key counts as the left button.
// No idle timer runs on these pages.
int wait_for_button_or_key(Program& p) {
    SessionState& s = p.state;
    do {
        poll_mouse_until_input(p);
        if (!p.dev.read_key().empty()) s.mouse_buttons = kLeftButton;
    } while (s.mouse_buttons == 0);
    return s.mouse_buttons;
}

}  // namespace

ScreenId run_range_help(Program& p) {
    for (;;) {
        p.state.mouse_buttons = 0;
        draw_help_page(p, 1, kRangeHelpPage1);
        wait_for_button_or_key(p);

        wait_for_button_release(p);  // so the press that turned the page acts once
        draw_help_page(p, 2, kRangeHelpPage2);
        int choice = wait_for_button_or_key(p);
        wait_for_button_release(p);
        if (choice == kLeftButton) return ScreenId::note_range;  // left alone, or a key
    }
}

}  // namespace vmf
