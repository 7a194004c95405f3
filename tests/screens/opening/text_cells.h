// Checks that a picture shows a text in character cells: each cell holds its
// code page 437 glyph in the colour on colour 0, whatever font is embedded.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "display/font.h"
#include "host/picture.h"

namespace vmf::test {

inline ::testing::AssertionResult shows_text(const Picture& picture, int cell_height, int row,
                                             int column, int colour, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t code = static_cast<uint8_t>(text[i]);
        const int x0 = 8 * (column - 1 + static_cast<int>(i));
        const int y0 = cell_height * (row - 1);
        for (int dy = 0; dy < cell_height; ++dy) {
            const uint8_t bits = cell_height == 8 ? glyph_8x8(code)[dy] : glyph_8x14(code)[dy];
            for (int dx = 0; dx < 8; ++dx) {
                const int want = (bits & (0x80 >> dx)) ? colour : 0;
                const int got = picture.pixel(x0 + dx, y0 + dy);
                if (got != want) {
                    return ::testing::AssertionFailure()
                           << "character " << int(code) << " at row " << row << ", column "
                           << column + int(i) << ": pixel (" << x0 + dx << ", " << y0 + dy
                           << ") is " << got << ", not " << want;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vmf::test
