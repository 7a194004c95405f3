/*
 * Takes one card from choice to result. The chosen card lies in the session state, drawing
 * completes it with letter, accidental, key name, note value and dot roll, and tracing, judging
 * and the hint then read it from there, so drawing has to come before them. After the drawing, the
 * wait for input decides the path: Esc and EXIT end the card at once, an H leads through the hint
 * and back to the wait, and any other key or a right click goes on to the revealed answer.
 */
#include "screens/flashcard/card_flow.h"

#include "frame/pointer_shapes.h"
#include "music/card_draw.h"
#include "music/focus.h"
#include "music/note_names.h"
#include "music/note_rules.h"
#include "screens/flashcard/answer_boxes.h"
#include "screens/flashcard/card_waits.h"
#include "screens/flashcard/hint.h"
#include "screens/flashcard/reveal.h"
#include "staff/clef.h"
#include "staff/key_signature.h"
#include "staff/note.h"
#include "staff/staff.h"

namespace vmf {

namespace {

// The key signature, the key's name and what the key makes of the letter.
void draw_key(Program& p) {
    SessionState& s = p.state;
    // The key without signs has nothing to draw, but its name and the letter's accidental are
    // still worked out below.
    if (s.card_key_kind != c_key) {
        draw_key_signature(p.display, Clef(s.card_clef),
                           {KeyKind(s.card_key_kind), s.card_sharps, s.card_flats}, s.ink_colour);
    }
    s.key_name = key_name_for(s.card_key_kind, s.card_sharps, s.card_flats);
    s.card_accidental =
        note_accidental(s.card_key_kind, s.card_sharps, s.card_flats, s.card_accidental_order);
    // A sharp key's flat count, drawn for nothing, must never put a flat
    // sign into its name.
    if (s.card_key_kind == sharp_key) s.card_flats = 0;
}

void trace_card(Program& p) {
    const SessionState& s = p.state;
    auto fields = nlohmann::ordered_json::object({{"step", s.card_step},
                                                  {"clef", s.card_clef},
                                                  {"key_kind", s.card_key_kind},
                                                  {"sharps", s.card_sharps},
                                                  {"flats", s.card_flats},
                                                  {"position", s.card_position},
                                                  {"letter", s.card_letter},
                                                  {"accidental", s.card_accidental},
                                                  {"key_name", s.key_name},
                                                  {"note_value", s.card_note_value},
                                                  {"dot_roll", s.card_dot_roll}});
    // The English fields stay; the player's own name of the note comes after.
    if (p.names != NameSystem::letters)
        fields["name"] = note_name(p.names, s.card_letter, s.card_accidental);
    // The same test as in choose_next_card, so the weight is traced only when cards are chosen by
    // focus; last_weight lives in the history.
    if (p.focus && p.history) {
        const FocusWeight& why = p.history->last_weight;
        fields["focus"] = {{"weight", why.weight},
                           {"misses", why.misses},
                           {"seen", why.seen},
                           {"recent_misses", why.recent_misses},
                           {"recent_slow", why.recent_slow},
                           {"streak", why.streak}};
    }
    p.trace.emit("card", std::move(fields));
}

}  // namespace

// The focused choice needs both the focus switch and a history; if either is off or absent, the
// plain choice is made. Both draw on p.random and end in store_card, so the steps that follow need
// not know which one ran.
void choose_next_card(Program& p) {
    SessionState& s = p.state;
    const CardSettings settings = card_settings(s);
    s.note_range = card_range(settings);
    if (p.focus && p.history) {
        store_card(s, choose_focused_card(settings, *p.history, p.random).card);
        return;
    }
    store_card(s, choose_card(settings, p.random));
}

// Steps depend on earlier ones: note_head_y must be set from the card's step before card_note_look
// reads it, and the page goes first because the rest is painted on it. The note value and the dot
// are rolled here, not at the choice, so drawing the same card again may change its look and takes
// two more numbers from p.random.
void draw_card_screen(Program& p) {
    SessionState& s = p.state;
    draw_practice_frame(p.display, s.ink_colour);
    draw_answer_boxes(p.display, s.play_mode_on, p.names);
    draw_staff(p.display, s.ink_colour);
    draw_clef(p.display, Clef(s.card_clef), s.ink_colour);
    s.note_head_y = staff_y(s.card_step);
    s.card_letter = note_letter(s.card_letter_index);
    s.card_note_value = NoteValue(p.random.below(6));
    s.card_dot_roll = p.random.below(5);
    draw_note(p.display, card_note_look(s), s.ink_colour);
    draw_key(p);
}

NoteLook card_note_look(const SessionState& s) {
    // One roll value alone, 3, gives the note a dot; the other rolls leave it plain.
    return {s.card_step, s.card_note_value, s.card_dot_roll == 3, {s.note_head_x, s.note_head_y}};
}

void redraw_staff_lines(Program& p) {
    p.dev.flush_keys();
    draw_staff(p.display, p.state.ink_colour);
}

CardEnd run_card(Program& p) {
    p.trace.emit("screen", {{"name", "flashcard"}});
    set_standard_pointer(p);
    choose_next_card(p);
    return run_chosen_card(p);
}

// The trace waits until the drawing has filled in the card's fields. The clock is read last, so
// drawing time does not count towards the answer; it is not restarted after a hint, so time spent
// on hints does count.
CardEnd run_chosen_card(Program& p) {
    SessionState& s = p.state;
    p.dev.mouse_hide();
    draw_card_screen(p);
    p.dev.mouse_show();
    redraw_staff_lines(p);
    trace_card(p);
    s.card_shown_at = p.dev.now();

    const ClickEvent event = wait_for_card_input(p);
    // last_key is tested together with the event because a key press may equally be H, which
    // hint_key_loop takes, or another key, which reveals the answer without judging one.
    if (event == ClickEvent::key_press && s.last_key == kEscKey) {
        p.dev.mouse_hide();
        return CardEnd::by_esc;
    }
    if (event == ClickEvent::exit_click) return CardEnd::by_exit;
    const CardEnd after_hint = hint_key_loop(p);
    if (after_hint != CardEnd::answered) return after_hint;

    reveal_answer(p);
    wait_after_answer(p);
    return CardEnd::answered;
}

}  // namespace vmf
