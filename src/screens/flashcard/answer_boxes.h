// The flashcard page: the white page with its two black panels, the seven
// answer boxes (letter, sharp and flat cells) and the EXIT, HINT and PLAY boxes.
#pragma once

#include <string_view>

#include "frame/program.h"
#include "values/name_system.h"

namespace vmf {

// The box letters, left to right: answer box i (1..7) is letter i.
inline constexpr std::string_view kAnswerLetters = "ABCDEFG";

// Left edge in pixels of answer box i (1..7): 5, 37, ..., 197. A box spans
// x = left .. left + 25 and y = 3 .. 21; its cell divider is at left + 14 and
// the line between the sharp and flat cells at y = 12.
constexpr int answer_box_left(int i) { return 32 * i - 27; }

// A rectangle in pixels, corners included.
struct PixelRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const PixelRect&) const = default;
};

inline constexpr PixelRect kExitBox{5, 180, 40, 194};
inline constexpr PixelRect kHintBox{45, 180, 80, 194};
inline constexpr PixelRect kPlayBox{85, 180, 120, 194};

// Paints the page in the paper colour on the cleared screen, leaving the
// answer panel and the command panel black (paper is 15 - ink).
void draw_practice_frame(Display& d, int ink);

// The seven answer boxes, then EXIT, HINT and PLAY (PLAY outlined in yellow
// while play mode is on); leaves the text colour at 15 on 0. The letter cells
// name the notes in the player's system of names; only their labels change.
void draw_answer_boxes(Display& d, bool play_mode_on, NameSystem names = NameSystem::letters);

// After play mode has switched: the PLAY outline, the pointer shape, a pause
// of one delay unit.
void draw_play_box(Program& p);

}  // namespace vmf
