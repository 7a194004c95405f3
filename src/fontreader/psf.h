// Reader for console fonts in the PC Screen Font format (PSF1 and PSF2) with
// their Unicode tables. The input is outside data: every malformed font is
// refused, never read past its end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vmf {

struct PsfFont {
    int width = 8;
    int height = 0;
    int bytes_per_row = 1;
    std::vector<uint8_t> glyphs;  // glyph_count * height * bytes_per_row
    std::unordered_map<char32_t, int> unicode_to_glyph;
    int glyph_count() const;
    // Rows of the glyph for a Unicode code point, or nullopt when the font has none.
    std::optional<std::span<const uint8_t>> glyph_for(char32_t code_point) const;
};

// Parses an uncompressed font; on failure gives nullopt and, when asked, why.
std::optional<PsfFont> parse_psf(std::span<const uint8_t> data, std::string* error = nullptr);

}  // namespace vmf
