// One figure of the screen saver: a shaded oval note head, alone or with a stem
// and one or two flags, in one of the eight colour ramps of the saver palette.
#pragma once

#include "display/display.h"

namespace vmf {

// What is drawn after the head; the saver picks one of the seven at random.
enum class SaverNoteKind : int {
    plain_head = 1,
    stem_up = 2,
    stem_down = 3,
    flag_up = 4,           // stem up with one flag
    flag_down = 5,         // stem down with one flag
    double_flag_up = 6,    // stem up with two flags
    double_flag_down = 7,  // stem down with two flags
};

inline constexpr int kSaverNoteKinds = 7;
// Head radius in pixels; the stems run 64 pixels above or below the centre.
inline constexpr int kSaverHeadRadius = 20;
// Stem bodies and flag edges, whatever the ramp of the head.
inline constexpr int kSaverDarkGrey = 224;
// One line of each single flag.
inline constexpr int kSaverDarkRed = 1;

// Draws one figure centred on (x, y). ramp_base is 32 j - 1 for ramp j, so that
// colour ramp_base + k is shade step k of the ramp (step 1 darkest). Expects the
// 256-colour mode with the saver palette; whatever falls off the screen is clipped.
void draw_saver_note(Display& display, int x, int y, int ramp_base, SaverNoteKind kind);

}  // namespace vmf
