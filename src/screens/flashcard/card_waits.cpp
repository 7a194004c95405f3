#include "screens/flashcard/card_waits.h"

#include <optional>
#include <string>

#include "frame/idle.h"
#include "music/played_note.h"
#include "music/staff_tone.h"
#include "screens/flashcard/faces.h"
#include "screens/flashcard/hit_test.h"

namespace vmf {

namespace {

constexpr int kCardMoveThreshold = 1;
constexpr int kAnswerMoveThreshold = 5;
// The command panel left of PLAY (EXIT and HINT) stays silent in play mode.
constexpr int kSilentPanelTop = 179;
constexpr int kSilentPanelRight = 169;
constexpr Tone kMiddleBeep{440, 2};
constexpr int16_t kPlayedNoteTicks = 4;  // as long as a tone of the staff

// A key played on a MIDI keyboard answers as a right click on the cell that
// names it in the card's key.
void answer_played_note(Program& p, int note) {
    SessionState& s = p.state;
    const SpelledPitch name = spell_played_note(note, s.card_key_kind, s.card_sharps, s.card_flats);
    s.clicked_letter = std::string(1, name.letter);
    s.clicked_accidental = std::string(1, name.accidental);
    judge_answer(p, AnswerBy::midi(note));
}

// In play mode a key played sounds its own pitch.
void sound_played_note(Program& p, int note) {
    p.state.tone = {played_note_hz(note), kPlayedNoteTicks};
    p.dev.play_tone(p.state.tone);
}

// While a card waits for an answer, the host's answer pad may give one.
class TakingAnswers {
public:
    explicit TakingAnswers(Devices& dev) : dev_(dev) { dev_.taking_answers(true); }
    ~TakingAnswers() { dev_.taking_answers(false); }
    TakingAnswers(const TakingAnswers&) = delete;
    TakingAnswers& operator=(const TakingAnswers&) = delete;

private:
    Devices& dev_;
};

}  // namespace

ClickEvent wait_for_card_input(Program& p) {
    TakingAnswers taking(p.dev);
    SessionState& s = p.state;
    s.last_key.clear();
    // Whether a button was down on the previous pass. A button still down now
    // is the same press; every action repeats on it except PLAY's switch.
    bool button_was_down = false;
    for (;;) {
        p.dev.mouse_show();
        s.mouse_buttons = 0;
        s.current_screen = card_shown_screen;
        s.idle_since = p.dev.clock_seconds();
        poll_mouse(p);
        s.pointer_sum = static_cast<int16_t>(s.mouse_x + s.mouse_y);
        const bool same_press = button_was_down && s.mouse_buttons != 0;

        // Idle until a button goes down. Mended: a waiting key ends the wait here
        // as well (the old program looked at keys only after a click): without a
        // mouse no button ever comes, and the keyboard alone must still answer,
        // hint and leave.
        // A key played on a MIDI keyboard does the same.
        std::string key;
        std::optional<int> note;
        while (s.mouse_buttons == 0) {
            idle_step(p, kCardMoveThreshold);
            if (s.mouse_buttons != 0) break;
            key = p.dev.read_key();
            if (!key.empty()) break;
            note = p.dev.read_midi_note();
            if (note) break;
        }
        button_was_down = s.mouse_buttons != 0;

        if (note) {
            if (s.play_mode_on) {
                sound_played_note(p, *note);
                continue;  // handled like a click: the idle timer starts again
            }
            answer_played_note(p, *note);
            return ClickEvent::right_click;
        }

        if (s.mouse_buttons == kRightButton) {
            p.dev.mouse_hide();
            const ClickOutcome click =
                hit_test_click(p, s.mouse_x, s.mouse_y, kRightButton, !same_press);
            p.dev.mouse_show();
            if (click.answer_click)
                judge_answer(p, p.dev.pressed_by_finger() ? AnswerBy::touch() : AnswerBy::mouse());
            return s.exit_requested ? ClickEvent::exit_click : ClickEvent::right_click;
        }
        if (s.mouse_buttons == kLeftButton) {
            const ClickOutcome click =
                hit_test_click(p, s.mouse_x, s.mouse_y, kLeftButton, !same_press);
            // hit_test_click may have polled (note head, hint): the position
            // where the button came up decides.
            const bool silent_panel =
                s.mouse_y >= kSilentPanelTop && s.mouse_x <= kSilentPanelRight;
            if (s.play_mode_on && !click.on_play_box && !silent_panel) play_staff_tone(p);
        } else if (s.mouse_buttons == kMiddleButton) {
            s.tone = kMiddleBeep;
            p.dev.play_tone(s.tone);
        }
        if (s.exit_requested) {
            p.dev.mouse_hide();
            return ClickEvent::exit_click;
        }
        if (key.empty()) key = p.dev.read_key();
        if (!key.empty()) {
            s.last_key = key;
            return ClickEvent::key_press;
        }
    }
}

void wait_after_answer(Program& p) {
    SessionState& s = p.state;
    // Kept: a key typed or played during the face is dropped, not taken as an
    // answer to the next card.
    (void)p.dev.read_key();
    p.dev.flush_midi_notes();
    s.current_screen = answer_shown_screen;
    poll_mouse(p);
    s.pointer_sum = static_cast<int16_t>(s.mouse_x + s.mouse_y);
    s.idle_since = p.dev.clock_seconds();
    // A right button alone, still down from the answer or pressed again, never
    // skips the revealed answer.
    do {
        s.mouse_buttons = 0;
        idle_step(p, kAnswerMoveThreshold);
        if (!p.dev.read_key().empty()) s.mouse_buttons = kLeftButton;
        if (p.dev.read_midi_note()) s.mouse_buttons = kLeftButton;
    } while (s.mouse_buttons == 0 || s.mouse_buttons == kRightButton);
    p.display.clear_screen();
}

void play_staff_tone(Program& p) {
    p.state.tone.tone_hz = staff_tone_hz(card_in(p.state), p.state.mouse_y);
    p.state.tone.tone_ticks = 4;
    p.dev.play_tone(p.state.tone);
}

}  // namespace vmf
