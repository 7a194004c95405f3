// What a left click or a key does to the opening screen's choices. Pure rules
// on the session record; drawing and the wait are in the screen routine.
#pragma once

#include <optional>

#include "frame/flow.h"
#include "values/session_state.h"

namespace vmf {

// The parts of the opening screen that answer a left click.
enum class OpeningArea { none, left_box, right_box, note_range_box, begin, help, exit };

struct OpeningHit {
    OpeningArea area = OpeningArea::none;
    int row = 0;  // 1 to 4 in the box columns, from the top
    bool operator==(const OpeningHit&) const = default;
};

// The area under a click at (x, y) in pixels. Every area lies strictly inside
// its drawn outline, so a click on an outline hits nothing.
OpeningHit opening_hit(int x, int y);

// 4 * clef_mode + key_family + 1: the combination the Up and Down arrows step through.
int selection_index_of(const SessionState& s);

// Applies a click on an area. Gives the screen to enter next, or nothing when
// the opening screen stays (its marks are then drawn again).
std::optional<ScreenId> apply_opening_click(SessionState& s, OpeningHit hit);

// Applies a key, given as the last character of what was read (so the arrows
// arrive as H, P, K and M). Every key puts note_range back to the default of
// the marked clef. Gives the screen to enter next, or nothing to stay.
std::optional<ScreenId> apply_opening_key(SessionState& s, char key);

}  // namespace vmf
