/*
 * Prints text on a Display and measures the pixels and the cursor, then checks the glyph tables
 * themselves. The printing tests go from a mode, a colour and a cursor cell to the rectangle that
 * the probe functions find in the picture. The font tests need no Display: they read the rows of
 * the 8x8 and 8x14 glyphs as bit patterns. The frame checks are templates on the glyph height, so
 * both fonts must meet the same rules.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "display/display.h"
#include "display/font.h"
#include "picture_probe.h"

namespace vmf {
namespace {

bool blank(std::span<const uint8_t> glyph) {
    return std::all_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row == 0; });
}

TEST(DisplayText, NoteOnTheWhitePageLeavesFourBlackCellsWithWhiteLetters) {
    Display d;
    d.set_display_mode(DisplayMode::low16);
    d.fill_box({0, 0}, {319, 199}, 15);
    // Just the foreground is given; the cells come out black because the background is still
    // colour 0.
    d.set_colours(15);
    d.set_text_cursor(3, 5);
    d.print_text("NOTE");
    // Cells (3, 5) to (3, 8): x 32..63, y 16..23.
    for (int x = 32; x < 64; x += 8) {
        int white = 0, black = 0;
        for (int y = 16; y < 24; ++y) {
            for (int cx = x; cx < x + 8; ++cx) {
                (d.pixel(cx, y) == 15 ? white : black) += 1;
                EXPECT_TRUE(d.pixel(cx, y) == 0 || d.pixel(cx, y) == 15);
            }
        }
        // A cell has 64 pixels. The limits are loose, so they hold for different letter shapes but
        // fail for an empty or a solid cell.
        EXPECT_GT(white, 4) << "a letter at x " << x;
        EXPECT_GT(black, 20) << "a black cell at x " << x;
    }
    EXPECT_EQ(testing::count_of(d, 15) + testing::count_of(d, 0), 320 * 200);
    // The page was filled with 15, so a black pixel can only come from the printed cells, and
    // their bounds show whether printing spilled over.
    const testing::Bounds black = testing::bounds_of(d, 0);
    EXPECT_GE(black.left, 32);
    EXPECT_LE(black.right, 63);
    EXPECT_GE(black.top, 16);
    EXPECT_LE(black.bottom, 23);
    EXPECT_EQ(d.cursor_row(), 3);
    EXPECT_EQ(d.cursor_column(), 9);
}

TEST(DisplayText, CellsFollowTheGridOfEachMode) {
    struct Case {
        DisplayMode mode;
        int rows;
        int row, column;
        int left, top, cell_height;
    };
    // Rows and columns count from 1: left is (column - 1) * 8 and top is (row - 1) * cell_height.
    // Row 25, column 80 gives 79 * 8 = 632 and 24 * 14 = 336; with 43 rows the cells are 8 high
    // and the last row starts at 42 * 8 = 336.
    const Case cases[] = {
        {DisplayMode::low16, 25, 25, 40, 312, 192, 8},
        {DisplayMode::high16, 25, 25, 80, 632, 336, 14},
        {DisplayMode::high16, 43, 43, 80, 632, 336, 8},
        {DisplayMode::high16, 25, 2, 3, 16, 14, 14},
        {DisplayMode::text, 25, 1, 1, 0, 0, 14},
    };
    for (const Case& c : cases) {
        Display d;
        d.set_display_mode(c.mode);
        d.set_text_rows(c.rows);
        // The box covers the largest picture. In the 320 x 200 mode it reaches past the edges, so
        // the case also relies on fill_box accepting that.
        d.fill_box({0, 0}, {639, 349}, 4);
        d.set_colours(14);
        d.set_text_cursor(c.row, c.column);
        d.print_text("\xDB");  // full block: the whole cell in the foreground colour
        const testing::Bounds b = testing::bounds_of(d, 14);
        EXPECT_EQ(b.left, c.left);
        EXPECT_EQ(b.top, c.top);
        EXPECT_EQ(b.width(), 8);
        EXPECT_EQ(b.height(), c.cell_height);
        // As many pixels as the bounding box has means that the block is solid, without gaps.
        EXPECT_EQ(testing::count_of(d, 14), 8 * c.cell_height);
    }
}

TEST(DisplayText, LineBreakGoesToColumnOneOfTheNextRow) {
    Display d;
    d.set_text_cursor(4, 10);
    d.print_text("AB", true);
    EXPECT_EQ(d.cursor_row(), 5);
    EXPECT_EQ(d.cursor_column(), 1);
    d.print_text("CD");
    EXPECT_EQ(d.cursor_row(), 5);
    EXPECT_EQ(d.cursor_column(), 3);
    // Even empty text performs the line break, so the cursor goes from row 5 to row 6.
    d.print_text("", true);
    EXPECT_EQ(d.cursor_row(), 6);
    EXPECT_EQ(d.cursor_column(), 1);
}

TEST(DisplayText, TextPastTheLastColumnGoesOnInTheNextRow) {
    Display d;
    d.set_display_mode(DisplayMode::low16);
    d.set_text_cursor(1, 39);
    // The row has 40 columns: the blocks land in columns 39 and 40, then in row 2, column 1, which
    // leaves the cursor at column 2. No colours are set, so the 15 is the foreground a new Display
    // starts with.
    d.print_text("\xDB\xDB\xDB");
    EXPECT_EQ(d.pixel(39 * 8 - 8, 0), 15);
    EXPECT_EQ(d.pixel(39 * 8, 0), 15);
    EXPECT_EQ(d.pixel(0, 8), 15) << "third character at row 2, column 1";
    EXPECT_EQ(d.cursor_row(), 2);
    EXPECT_EQ(d.cursor_column(), 2);
}

TEST(DisplayText, ClearScreenHomesTheCursor) {
    Display d;
    d.set_text_cursor(7, 7);
    d.print_text("X");
    d.clear_screen();
    EXPECT_EQ(testing::count_of(d, 0), 640 * 350);
    EXPECT_EQ(d.cursor_row(), 1);
    EXPECT_EQ(d.cursor_column(), 1);
}

TEST(DisplayFont, PrintableAsciiHasGlyphsAndSpaceIsBlank) {
    EXPECT_TRUE(blank(glyph_8x8(' ')));
    EXPECT_TRUE(blank(glyph_8x14(' ')));
    for (int c = '!'; c <= '~'; ++c) {
        EXPECT_FALSE(blank(glyph_8x8(static_cast<uint8_t>(c)))) << c;
        EXPECT_FALSE(blank(glyph_8x14(static_cast<uint8_t>(c)))) << c;
    }
    EXPECT_FALSE(std::equal(glyph_8x8('O').begin(), glyph_8x8('O').end(), glyph_8x8('0').begin()));
}

// Keeps just the lowest bit of each run of ones and counts those. For 0x66 (01100110) the bits
// left are 00100010, so the result is 2.
int runs_of_ones(uint8_t row) { return __builtin_popcount(row & ~(row << 1) & 0xFF); }

// The frame of the opening screen: 201 205 187 / 186 186 / 200 205 188. The
// corners must continue the rules and bars of their neighbours.
template <size_t H>
void expect_frame_joins(std::span<const uint8_t, H> (*glyph)(uint8_t)) {
    const auto horizontal = glyph(205);
    const auto vertical = glyph(186);
    for (uint8_t row : horizontal) EXPECT_TRUE(row == 0 || row == 0xFF);
    // Row 0 stands for the whole glyph, because the loop below requires all rows to be equal. The
    // corners are compared with this one pattern.
    const uint8_t bars = vertical[0];
    EXPECT_NE(bars, 0);
    for (uint8_t row : vertical) EXPECT_EQ(row, bars);

    const auto top_left = glyph(201), top_right = glyph(187);
    const auto bottom_left = glyph(200), bottom_right = glyph(188);
    EXPECT_EQ(top_left[0], 0);
    EXPECT_EQ(top_right[0], 0);
    EXPECT_EQ(top_left[H - 1], bars);
    EXPECT_EQ(top_right[H - 1], bars);
    EXPECT_EQ(bottom_left[0], bars);
    EXPECT_EQ(bottom_right[0], bars);
    EXPECT_EQ(bottom_left[H - 1], 0);
    EXPECT_EQ(bottom_right[H - 1], 0);
    // Bit 0x01 is the right edge of a cell and 0x80 the left edge. The left corners must touch the
    // rule on their right and the right corners on their left, in exactly the rows where 205 is
    // solid.
    for (size_t y = 0; y < H; ++y) {
        const bool rule = horizontal[y] == 0xFF;
        EXPECT_EQ((top_left[y] & 0x01) != 0, rule) << "201, row " << y;
        EXPECT_EQ((bottom_left[y] & 0x01) != 0, rule) << "200, row " << y;
        EXPECT_EQ((top_right[y] & 0x80) != 0, rule) << "187, row " << y;
        EXPECT_EQ((bottom_right[y] & 0x80) != 0, rule) << "188, row " << y;
    }
}

template <size_t H>
void expect_double_lines(std::span<const uint8_t, H> (*glyph)(uint8_t)) {
    const auto horizontal = glyph(205);
    // Together with the check that each row of 205 is empty or full, two full rows mean two rules
    // and nothing else.
    EXPECT_EQ(std::count(horizontal.begin(), horizontal.end(), 0xFF), 2) << "two rules";
    EXPECT_EQ(runs_of_ones(glyph(186)[0]), 2) << "two bars";
}

TEST(DisplayFont, FrameCharactersJoin) {
    expect_frame_joins<8>(glyph_8x8);
    expect_frame_joins<14>(glyph_8x14);
}

// The title frame is drawn with the double-line characters; some console
// fonts map them onto their single-line glyphs, which must not be embedded.
TEST(DisplayFont, FrameCharactersHaveDoubleLines) {
    expect_double_lines<8>(glyph_8x8);
    expect_double_lines<14>(glyph_8x14);
}

}  // namespace
}  // namespace vmf
