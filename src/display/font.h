// Code page 437 glyphs in 8 x 8 and 8 x 14 pixels, embedded in the program at
// build time from the console fonts (Mended: Debian's console fonts stand in
// for the PC's own character set, which the program cannot ship). Each row is
// one byte, leftmost pixel in the most significant bit.
#pragma once

#include <cstdint>
#include <span>

namespace vmf {

std::span<const uint8_t, 8> glyph_8x8(uint8_t code);
std::span<const uint8_t, 14> glyph_8x14(uint8_t code);

}  // namespace vmf
