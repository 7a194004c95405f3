#include "screens/opening/opening_screen.h"

#include "frame/idle.h"
#include "host/keys.h"
#include "screens/opening/opening_draw.h"
#include "screens/opening/opening_rules.h"

namespace vmf {

namespace {

constexpr int kMovementThreshold = 5;

// Practice begins with these settings.
ScreenId begin_practice_with_settings(Program& p) {
    const SessionState& s = p.state;
    p.trace.emit("practice", {{"selection_index", s.selection_index},
                              {"key_family", s.key_family},
                              {"clef_mode", s.clef_mode},
                              {"accidental_choices", s.accidental_choices},
                              {"limit_marker", s.limit_marker},
                              {"note_range", {s.note_range.top, s.note_range.bottom}}});
    return ScreenId::practice;
}

// Where the screen goes once a click or key has left it.
ScreenId leave_opening_screen(Program& p, ScreenId next) {
    return next == ScreenId::practice ? begin_practice_with_settings(p) : next;
}

}  // namespace

std::optional<ScreenId> handle_opening_click(Program& p, int x, int y) {
    p.dev.mouse_hide();
    erase_selection_marks(p, 1);
    std::optional<ScreenId> next = apply_opening_click(p.state, opening_hit(x, y));
    if (next) return leave_opening_screen(p, *next);
    draw_selection_marks(p);
    return std::nullopt;
}

std::optional<ScreenId> handle_opening_key(Program& p, std::string_view key) {
    if (key.empty()) return std::nullopt;
    p.dev.mouse_hide();
    erase_selection_marks(p, 2);
    // Kept: the arrows give a zero byte and their scan code, and the code alone
    // counts, so Shift+H, P, K and M act as Up, Down, Left and Right.
    std::optional<ScreenId> next = apply_opening_key(p.state, key.back());
    if (next) return leave_opening_screen(p, *next);  // the pointer stays hidden
    p.dev.mouse_show();
    draw_selection_marks(p);
    return std::nullopt;
}

ScreenId run_opening_screen(Program& p) {
    draw_opening_screen(p);
    p.trace.emit("screen", {{"name", "opening"}});
    draw_selection_marks(p);
    for (;;) {
        // Throws when the idle timer has run out; the saver then brings the
        // screen back from its start with every choice kept.
        idle_step(p, kMovementThreshold);
        std::optional<ScreenId> next;
        if (p.state.mouse_buttons == kLeftButton) {
            next = handle_opening_click(p, p.state.mouse_x, p.state.mouse_y);
        } else {
            next = handle_opening_key(p, p.dev.read_key());
        }
        if (next) return *next;
    }
}

}  // namespace vmf
