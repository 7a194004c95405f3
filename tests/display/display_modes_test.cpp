/*
 * Checks the state a Display holds besides its shapes: the grid and sizes that come with a mode,
 * the palette, the range of colour numbers and the version counter. Setting a mode is the common
 * reset, since it clears the picture and restores the default palette and colours even when the
 * mode stays the same. The version tells a presenter whether the picture has to be shown again, so
 * the last two tests sort calls into those that must raise it and those that must not.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "display/display.h"
#include "picture_probe.h"

namespace vmf {
namespace {

TEST(DisplayModes, StartsIn640x350With25Rows) {
    Display d;
    EXPECT_EQ(d.mode(), DisplayMode::high16);
    EXPECT_EQ(d.width(), 640);
    EXPECT_EQ(d.height(), 350);
    EXPECT_EQ(d.text_rows(), 25);
    EXPECT_EQ(d.cell_height(), 14);
    EXPECT_EQ(d.foreground(), 15);
}

// The columns of the table depend on one another: rows times cell height gives the height (25 x 14
// = 350) and columns times 8 gives the width. The aspect is in 256ths and agrees with 256 x 4/3 x
// height / width, rounded: 213.3 gives 213 for 320 x 200 and 186.7 gives 187 for 640 x 350.
TEST(DisplayModes, EachModeHasItsGridCellsColoursAndAspect) {
    struct Case {
        DisplayMode mode;
        int width, height, rows, columns, cell_height, colours, aspect_q;
    };
    const Case cases[] = {
        {DisplayMode::low16, 320, 200, 25, 40, 8, 16, 213},
        {DisplayMode::high16, 640, 350, 25, 80, 14, 16, 187},
        {DisplayMode::low256, 320, 200, 25, 40, 8, 256, 213},
        {DisplayMode::text, 640, 350, 25, 80, 14, 16, 187},
    };
    for (const Case& c : cases) {
        Display d;
        d.set_display_mode(c.mode);
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(d.mode(), c.mode);
        EXPECT_EQ(d.width(), c.width);
        EXPECT_EQ(d.height(), c.height);
        EXPECT_EQ(d.pixels().size(), static_cast<size_t>(c.width * c.height));
        EXPECT_EQ(d.text_rows(), c.rows);
        EXPECT_EQ(d.text_columns(), c.columns);
        EXPECT_EQ(d.cell_width(), 8);
        EXPECT_EQ(d.cell_height(), c.cell_height);
        EXPECT_EQ(d.colour_count(), c.colours);
        EXPECT_EQ(d.default_aspect_q(), c.aspect_q);
    }
}

TEST(DisplayModes, ModeChangeClearsAndResetsColourAndCursor) {
    Display d;
    d.set_display_mode(DisplayMode::low16);
    // Covers the whole screen in colour 4, so a count of 320 x 200 pixels in colour 0 proves that
    // the second mode call cleared it, although the mode was already low16.
    d.fill_box({0, 0}, {319, 199}, 4);
    d.set_colours(2);
    d.set_text_cursor(5, 6);
    d.set_display_mode(DisplayMode::low16);
    EXPECT_EQ(testing::count_of(d, 0), 320 * 200);
    EXPECT_EQ(d.foreground(), 15);
    EXPECT_EQ(d.cursor_row(), 1);
    EXPECT_EQ(d.cursor_column(), 1);
}

TEST(DisplayModes, TextRowsSwitchTheCellHeightAndClear) {
    Display d;
    // This box is the witness for clearing: it must survive the call that changes nothing and
    // vanish with the one that changes the rows.
    d.fill_box({0, 0}, {10, 10}, 3);
    d.set_text_rows(25);  // already 25: nothing happens
    EXPECT_EQ(d.pixel(5, 5), 3);

    d.set_text_rows(43);
    EXPECT_EQ(d.text_rows(), 43);
    // 43 rows of 8 lines take 344 of the 350 lines; 14-line cells would need 602.
    EXPECT_EQ(d.cell_height(), 8);
    EXPECT_EQ(d.pixel(5, 5), 0);

    // The help screen sets the mode again and keeps its 43 rows; only the
    // opening screen's set_text_rows(25) brings the 25-row grid back.
    d.set_display_mode(DisplayMode::high16);
    EXPECT_EQ(d.text_rows(), 43);
    d.set_text_rows(25);
    EXPECT_EQ(d.text_rows(), 25);
    EXPECT_EQ(d.cell_height(), 14);

    // Coming from another mode always gives 25 rows.
    d.set_text_rows(43);
    d.set_display_mode(DisplayMode::low16);
    d.set_text_rows(43);  // only in the 640 x 350 mode
    EXPECT_EQ(d.text_rows(), 25);
    d.set_display_mode(DisplayMode::high16);
    // The 43 asked for in low16 is dropped, not remembered for the next switch to 640 x 350.
    EXPECT_EQ(d.text_rows(), 25);
}

TEST(DisplayPalette, StandardColoursInSixBits) {
    // The colours as 8-bit RGB; each 6-bit component widens back to exactly these.
    const uint32_t rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                              0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                              0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    Display d;
    d.set_display_mode(DisplayMode::low256);
    for (int i = 0; i < 16; ++i) {
        const Rgb6 c = standard_palette()[i];
        // Brown shows the widening: 42 becomes 0xAA and 21 becomes 0x55, so {42, 21, 0} gives
        // 0xAA5500. The shifts bind tighter than the ors, so no inner brackets are needed.
        EXPECT_EQ(expand6(c.r) << 16 | expand6(c.g) << 8 | expand6(c.b), rgb[i]) << i;
        EXPECT_EQ(d.palette()[i], c) << i;
    }
    EXPECT_EQ(standard_palette()[6], (Rgb6{42, 21, 0})) << "brown";
    // The colours after the sixteen standard ones start out black.
    for (int i = 16; i < 256; ++i) EXPECT_EQ(d.palette()[i], Rgb6{}) << i;
}

TEST(DisplayPalette, SetPaletteTakesRedGreenBlueAndKeepsMinusOne) {
    Display d;
    d.set_display_mode(DisplayMode::low256);
    std::array<int32_t, 256> values;
    // The array has no initial values, so it must be filled before single entries are set; -1
    // marks an entry to be left alone.
    values.fill(-1);
    values[0] = 12;   // red 12
    values[31] = 62;  // red 62
    // Red sits in the lowest byte, then green, then blue, the reverse of the 0xRRGGBB order in the
    // table above.
    values[40] = 5 + 256 * 6 + 65536 * 7;
    // 65793 is 1 + 256 + 65536, so multiplying by it copies one level into red, green and blue.
    values[255] = 62 * 65793;  // grey 62
    d.set_palette(values);
    EXPECT_EQ(d.palette()[0], (Rgb6{12, 0, 0}));
    EXPECT_EQ(d.palette()[31], (Rgb6{62, 0, 0}));
    EXPECT_EQ(d.palette()[40], (Rgb6{5, 6, 7}));
    EXPECT_EQ(d.palette()[255], (Rgb6{62, 62, 62}));
    EXPECT_EQ(d.palette()[15], standard_palette()[15]) << "-1 leaves the colour as it was";

    d.set_display_mode(DisplayMode::low256);
    EXPECT_EQ(d.palette()[0], Rgb6{}) << "a mode change restores the default palette";
}

TEST(DisplayPalette, SixteenColourModesIgnoreSetPalette) {
    Display d;
    std::array<int32_t, 256> values;
    // Read as a packed colour, 63 is full red, so entry 0 would turn from black to red if the call
    // had any effect here.
    values.fill(63);
    d.set_palette(values);
    EXPECT_EQ(d.palette()[0], Rgb6{});
}

TEST(DisplayPicture, ColourNumbersStayInTheModesRange) {
    Display d;
    d.set_display_mode(DisplayMode::low16);
    // 17 wraps round to 17 - 16 = 1; clamping to the highest colour would give 15.
    d.plot_point({1, 1}, 17);
    EXPECT_EQ(d.pixel(1, 1), 1);
    d.set_display_mode(DisplayMode::low256);
    d.plot_point({1, 1}, 200);
    EXPECT_EQ(d.pixel(1, 1), 200);
    // Reading outside the picture gives -1, which is no colour number, so a test may look at the
    // neighbours of an edge pixel without checking bounds.
    EXPECT_EQ(d.pixel(-1, 0), -1);
    EXPECT_EQ(d.pixel(320, 0), -1);
    EXPECT_EQ(d.pixel(0, 200), -1);
}

TEST(DisplayPicture, VersionGrowsWithEveryChangeOfThePicture) {
    std::array<int32_t, 256> grey;
    grey.fill(21 * 65793);
    // The block comes from a fresh screen. It is kept in a local because the put case captures it
    // by reference and runs later in the loop.
    const ScreenBlock block = Display().save_block({0, 0}, {3, 3});
    struct Case {
        const char* what;
        DisplayMode mode;
        std::function<void(Display&)> change;
    };
    const Case cases[] = {
        {"mode", DisplayMode::high16, [](Display& d) { d.set_display_mode(DisplayMode::low16); }},
        {"rows", DisplayMode::high16, [](Display& d) { d.set_text_rows(43); }},
        {"clear", DisplayMode::low16, [](Display& d) { d.clear_screen(); }},
        {"text", DisplayMode::low16, [](Display& d) { d.print_text("A"); }},
        {"line", DisplayMode::low16,
         [](Display& d) {
             d.draw_line({0, 0}, {5, 5}, 3);
         }},
        {"line by", DisplayMode::low16, [](Display& d) { d.draw_line_by(3, 0, 3); }},
        {"box", DisplayMode::low16,
         [](Display& d) {
             d.draw_box({0, 0}, {5, 5}, 3);
         }},
        {"fill box", DisplayMode::low16,
         [](Display& d) {
             d.fill_box({0, 0}, {5, 5}, 3);
         }},
        {"point", DisplayMode::low16,
         [](Display& d) {
             d.plot_point({9, 9}, 3);
         }},
        {"ellipse", DisplayMode::low16,
         [](Display& d) {
             d.draw_ellipse({50, 50}, 10, 3);
         }},
        {"arc", DisplayMode::low16,
         [](Display& d) {
             d.draw_arc({50, 50}, 10, 3, {0, 1});
         }},
        {"fill", DisplayMode::low16,
         [](Display& d) {
             d.flood_fill({100, 100}, 5);
         }},
        {"put", DisplayMode::low16,
         [&](Display& d) {
             d.put_block({0, 0}, block, PutMode::exclusive_or);
         }},
        {"palette", DisplayMode::low256, [&](Display& d) { d.set_palette(grey); }},
        {"turtle", DisplayMode::low16, [](Display& d) { d.run_turtle_string("M+4,0"); }},
    };
    for (const Case& c : cases) {
        Display d;
        d.set_display_mode(c.mode);
        // Read after the mode is set, because the mode change raises the version itself and would
        // hide a call that does not.
        const uint64_t before = d.version();
        c.change(d);
        // Asks for growth, not for a step of one, so a call built from several drawing steps may
        // raise it more than once.
        EXPECT_GT(d.version(), before) << c.what;
    }
}

TEST(DisplayPicture, VersionStaysWhenNothingIsDrawn) {
    Display d;
    const uint64_t before = d.version();
    // Colours and cursor affect later output only, saving a block just reads, and the fill starts
    // at x 700, beyond the 640 columns. None of them touches a pixel.
    d.set_colours(3);
    d.set_text_cursor(2, 2);
    (void)d.save_block({0, 0}, {3, 3});
    d.flood_fill({700, 10}, 3);
    EXPECT_EQ(d.version(), before) << "no change, nothing to present";
}

}  // namespace
}  // namespace vmf
