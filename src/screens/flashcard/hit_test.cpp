/*
 * Turns a mouse position into the thing it hit and carries out what follows at once: the hint, the
 * PLAY switch or the highlighted right answer. Answers and EXIT are only noted, in the session
 * state and the outcome, for the waiting caller to act on. Mouse x runs at two units per pixel
 * while y is in pixels, so x limits here are about twice those of the drawn boxes.
 */
#include "screens/flashcard/hit_test.h"

#include "frame/idle.h"
#include "screens/flashcard/hint.h"

namespace vmf {

namespace {

constexpr int kNoteAreaLeft = 450;  // mouse units; pixel 225
constexpr int kCommandTop = 180;
constexpr int kCommandBottom = 194;
constexpr int kHighlightColour = 5;
constexpr int kBoxLineColour = 11;

bool in_command_row(int x, int y, int left, int right) {
    return left <= x && x <= right && kCommandTop <= y && y <= kCommandBottom;
}

}  // namespace

ClickTarget locate_click(int x, int y) {
    ClickTarget t;
    if (x > kNoteAreaLeft) {
        t.note_area = true;
        return t;
    }
    // C++ remainders take the dividend's sign: left of the first box they are
    // zero or negative and miss.
    const int r = (x - 9) % 64;
    // Box 1 takes x = 10 to 57, box 2 takes 74 to 121, and so on every 64 units. With x at most
    // 450 the index is at most 441 / 64 = 6, the last letter. For x = 110, y = 8 the remainder is
    // 37 and the index 1, so the letter is B; below, (110 - 38) % 64 = 8 adds the sharp.
    if (1 <= r && r <= 48 && 4 <= y && y <= 20) {
        t.letter = kAnswerLetters[size_t((x - 9) / 64)];
    }
    const int s = (x - 38) % 64;
    if (1 <= s && s <= 19) {
        // Row 12 is the line between the two cells and sets no accidental, though the letter above
        // still counts.
        if (4 <= y && y <= 11) t.accidental = '#';
        if (13 <= y && y <= 20) t.accidental = 'b';
    }
    t.exit_box = in_command_row(x, y, 10, 78);
    t.hint_box = in_command_row(x, y, 88, 158);
    t.play_box = in_command_row(x, y, 170, 238);
    return t;
}

ClickOutcome hit_test_click(Program& p, int x, int y, int button, bool play_may_switch) {
    SessionState& s = p.state;
    const ClickTarget t = locate_click(x, y);
    ClickOutcome outcome;
    // Returns before the clicked cell and exit_requested are rewritten, so a click in the note
    // area leaves them as they were.
    if (t.note_area) {
        if (button == kLeftButton) show_right_answer(p, x, y);
        return outcome;
    }
    s.clicked_letter = std::string(1, t.letter);
    s.clicked_accidental = std::string(1, t.accidental);
    // A right click this high counts as an answer even when it falls between the boxes.
    outcome.answer_click = button == kRightButton && y <= 25;
    s.exit_requested = t.exit_box;
    if (t.hint_box) {
        show_hint(p);
    } else if (t.play_box) {
        // Set even when the switch is held back, so the caller knows the press was on PLAY and
        // sounds no staff tone for it.
        outcome.on_play_box = true;
        if (play_may_switch) {
            s.play_mode_on = !s.play_mode_on;
            draw_play_box(p);
        }
    }
    return outcome;
}

bool on_note_head(const SessionState& s, int x, int y) {
    const float dx = float(x) / 2.0f - s.note_head_x;
    const float dy = float(y) - s.note_head_y;
    // An ellipse about 14 pixels wide and 10 high to each side of the centre: level with it, dx =
    // 14 gives 96.04 and hits, dx = 15 gives 110.25 and misses.
    return 0.49f * (dx * dx) + dy * dy < 100.0f;
}

PixelRect right_answer_cell(std::string_view letter, std::string_view accidental) {
    // An empty or unknown letter falls back to box 1. For D flat the index is 3, the box 4 and its
    // left edge 32 * 4 - 27 = 101, so the cell is 115, 12 to 126, 21.
    const size_t f = kAnswerLetters.find(letter.empty() ? ' ' : letter[0]);
    const int left = answer_box_left(f == std::string_view::npos ? 1 : int(f) + 1);
    if (accidental == "#") return {left + 14, 3, left + 25, 12};
    if (accidental == "b") return {left + 14, 12, left + 25, 21};
    return {left, 3, left + 14, 21};
}

void show_right_answer(Program& p, int x, int y) {
    if (!on_note_head(p.state, x, y)) return;
    const PixelRect cell = right_answer_cell(p.state.card_letter, p.state.card_accidental);
    const Point a{float(cell.x1), float(cell.y1)};
    const Point b{float(cell.x2), float(cell.y2)};
    // The same rectangle is drawn again in the line colour after release, so the highlight lasts
    // as long as the button is held.
    p.display.draw_box(a, b, kHighlightColour);
    do {
        poll_mouse(p);
    } while (p.state.mouse_buttons != 0);
    p.display.draw_box(a, b, kBoxLineColour);  // the box lines as they were
}

}  // namespace vmf
