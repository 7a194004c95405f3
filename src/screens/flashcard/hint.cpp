/*
 * Covers the lower part of the card with a keyboard, a label and a hand on the card's key, then
 * restores what was there. show_hint serves both the HINT box and the H key and tells them apart
 * by last_key and the mouse button. hint_key_loop handles the key: it alternates hint and card
 * wait until the wait ends with something other than H.
 */
#include "screens/flashcard/hint.h"

#include <cctype>

#include "frame/idle.h"
#include "music/note_names.h"
#include "screens/flashcard/card_flow.h"
#include "screens/flashcard/card_waits.h"
#include "staff/keyboard.h"

namespace vmf {

namespace {

// Whatever the hint draws must stay inside this area, since nothing outside it is saved and put
// back.
constexpr Point kHintAreaFrom{12, 100};
constexpr Point kHintAreaTo{308, 199};
constexpr int kHintPauseUnits = 3;

bool is_hint_key(const std::string& key) { return key == "H" || key == "h"; }

// "MIDDLE C" and a downward arrow in its two trailing blanks, over white key 15.
// Another system's name of C, longer, starts as much earlier ("MIDDLE DO").
void draw_middle_c_label(Display& d, NameSystem names) {
    const int colour = d.foreground();
    std::string c = note_name(names, "C", " ");
    // toupper is undefined for negative values, which a plain char may hold, hence the cast.
    for (char& ch : c) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // A one-letter name starts at column 11 and a two-letter one at 10, so the text ends at the
    // same place and the blanks stay under the arrow, whose position is fixed in pixels.
    d.set_text_cursor(17, 12 - int(c.size()));
    d.print_text("MIDDLE " + c + "  ");
    d.fill_box({154, 128}, {155, 134}, colour);
    d.draw_line({152, 132}, {157, 132}, colour);
    d.draw_line({153, 133}, {156, 133}, colour);
}

}  // namespace

void show_hint(Program& p) {
    SessionState& s = p.state;
    p.dev.mouse_hide();
    // Saved with the pointer hidden, so that its image is not caught in the block and stamped back
    // later.
    s.hint_area_image = p.display.save_block(kHintAreaFrom, kHintAreaTo);
    draw_keyboard(p.display, s.black_key_table, s.keyboard_shift, s.ink_colour);
    draw_middle_c_label(p.display, p.names);
    draw_hand(p.display, key_anchor(s.card_position, s.card_accidental));
    poll_mouse(p);
    const bool held = s.mouse_buttons != 0;
    // After H the pause is kept even with a button down, so the hint cannot vanish at once. After
    // a click on HINT, last_key is empty: a held button keeps the hint up until release, and one
    // already released gets the pause.
    if (!held || is_hint_key(s.last_key)) p.dev.pause_units(kHintPauseUnits, s.delay_unit);
    if (held) {
        do {
            poll_mouse(p);
        } while (s.mouse_buttons != 0);
    }
    p.display.put_block(kHintAreaFrom, s.hint_area_image, PutMode::copy);
    p.dev.mouse_show();
}

CardEnd hint_key_loop(Program& p) {
    SessionState& s = p.state;
    if (!is_hint_key(s.last_key)) return CardEnd::answered;
    for (;;) {
        show_hint(p);
        // Besides mending the lines, this drops keys typed during the hint, so a repeating H does
        // not queue up more hints.
        redraw_staff_lines(p);
        s.last_key.clear();
        wait_for_card_input(p);
        if (s.exit_requested) return CardEnd::by_exit;
        if (is_hint_key(s.last_key)) continue;
        if (s.last_key == kEscKey) {
            p.dev.mouse_hide();
            return CardEnd::by_esc;
        }
        return CardEnd::answered;
    }
}

}  // namespace vmf
