// The small double staff in the upper right of the note range screen, with
// its straight-line clefs and the two yellow notes that show the range ends.
#pragma once

#include <array>

#include "display/display.h"
#include "values/session_state.h"

namespace vmf {

// Which of the two note images in range_image_buffers.
inline constexpr size_t kLineNoteImage = 0;   // a head centred on a line (even positions)
inline constexpr size_t kSpaceNoteImage = 1;  // a head filling a space (odd positions)

// Treble lines at y 20 to 40, bass lines at y 50 to 70, ledger lines and the
// left ends, in colour 5.
void draw_small_staff(Display& d);

// Draws each note head in the top-left corner of the white page and keeps it
// as an image that shows a yellow head with a black outline when put on white
// by exclusive-or; the corner is white again afterwards. Indexed by
// kLineNoteImage and kSpaceNoteImage.
std::array<ScreenBlock, 2> make_range_note_images(Display& d);

// The straight-line treble and bass clefs at their place on the small staff
// moved by (dx, dy).
void draw_small_treble_clef(Display& d, int dx, int dy, int colour);
void draw_small_bass_clef(Display& d, int dx, int dy, int colour);

// Puts or removes the note of `position` on the small staff (exclusive-or, so
// two notes at one place cancel), with the images make_range_note_images made.
void toggle_range_note(Display& d, const std::array<ScreenBlock, 2>& images,
                       StaffPosition position);

}  // namespace vmf
