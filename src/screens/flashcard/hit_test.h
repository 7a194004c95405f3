// Where a click on the practice screen landed, and what it does there.
#pragma once

#include <string_view>

#include "frame/program.h"
#include "host/keys.h"
#include "screens/flashcard/answer_boxes.h"

namespace vmf {

// What lies under a pointer position (mouse units: two per pixel across).
struct ClickTarget {
    bool note_area = false;  // right of the answer row, where the note stands
    char letter = ' ';       // 'A'..'G', or ' ' when no answer box was hit
    char accidental = ' ';   // ' ', '#' (sharp cell) or 'b' (flat cell)
    bool exit_box = false;
    bool hint_box = false;
    bool play_box = false;
    bool operator==(const ClickTarget&) const = default;
};

ClickTarget locate_click(int x, int y);

struct ClickOutcome {
    bool answer_click = false;  // a right click on the answer row: to be judged
    bool on_play_box = false;   // a click on PLAY, which never sounds a tone
};

// One press of the left or right button at (x, y): sets clicked_letter,
// clicked_accidental and exit_requested and does what a command box or the
// note head does. `play_may_switch` is false while the press that already
// switched play mode is still held, so one click switches it once (Mended:
// the old program flipped play mode on and off for as long as PLAY was held).
ClickOutcome hit_test_click(Program& p, int x, int y, int button, bool play_may_switch = true);

// Whether (x, y) in mouse units lies on the note head's ellipse.
bool on_note_head(const SessionState& s, int x, int y);

// The cell that answers the card: the letter cell for a natural, the sharp or
// flat cell of the same box otherwise.
PixelRect right_answer_cell(std::string_view letter, std::string_view accidental);

// A left click on the note head outlines the right cell in magenta until every
// button is up again.
void show_right_answer(Program& p, int x, int y);

}  // namespace vmf
