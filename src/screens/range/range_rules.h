// The rules of the note range screen that need no drawing: where the arrow
// sets and the small-staff notes stand for a range, which key a drag pointer
// is over, which area a click hit, and which clef a range calls for.
#pragma once

#include "values/session_state.h"

namespace vmf {

// The positions a card can show; both ends of the range stay within them.
inline constexpr StaffPosition kHighestRangePosition = 1;
inline constexpr StaffPosition kLowestRangePosition = 31;

enum class RangeEnd { low, high };  // low = bottom, high = top

// Pixel x where the low end's right-pointing arrows start.
constexpr int low_arrow_x(StaffPosition bottom) { return 9 * (31 - bottom) + 17; }
// Pixel x where the high end's left-pointing arrows end.
constexpr int high_arrow_x(StaffPosition top) { return 9 * (31 - top) + 24; }

// Pixel row of the top-left corner of a position's note on the small staff.
int range_note_y(StaffPosition position);

// How far the drag pointer's vertical line stands right of its hot spot,
// in mouse units, plus the rounding that puts the line on a key.
constexpr int drag_offset(RangeEnd end) { return end == RangeEnd::low ? 11 : 22; }

// The position of the key under the drag pointer's line, kept within 1 to 31
// (the pointer can reach one key, and for the high end two, beyond position 1).
StaffPosition drag_position(RangeEnd end, int mouse_x);

enum class RangeClickArea { none, title, return_box, help, low_arrows, high_arrows };

// The area a click at (x, y) in mouse units hit, for the arrows of `range`.
// Where both arrow sets stand on one key the low end is taken.
RangeClickArea range_click_area(int x, int y, const NoteRange& range);

// The range with top <= bottom: crossed ends exchanged.
NoteRange ordered_range(NoteRange range);

// The clef mode an ordered range calls for: treble when it lies under the
// treble brace (overlap included), bass when under the bass brace only, both
// when it reaches beyond both.
ClefMode clef_for_range(const NoteRange& range);

// clef_mode from note_range.
void choose_clef_from_range(SessionState& s);

}  // namespace vmf
