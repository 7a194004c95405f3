// Letters narrower than the 8 x 8 glyphs, for names of up to three letters
// ("Sol") in an answer box's letter cell, 13 pixels wide: each 7 pixels high
// like the glyphs' capitals, most 4 wide, "i" and "l" one.
#pragma once

#include <string_view>

#include "display/display.h"

namespace vmf {

// The width in pixels of a text in these letters, a blank column between two.
int narrow_text_width(std::string_view text);

// Draws the text with its top-left pixel at (x, y), only its set pixels;
// letters it has no drawing for are left out.
void draw_narrow_text(Display& d, int x, int y, std::string_view text, int colour);

}  // namespace vmf
