/*
 * These tests follow a picture from colour numbers to the pixels of a window. They check the 4:3
 * rectangle it is fitted into, the mapping between window pixels and mouse units, the pointer laid
 * over it, and the stretching onto a surface. Redrawing only the changed part has to give the same
 * surface as redrawing everything, so changed_part and stretch_part are also tested together on a
 * long run of changes.
 */
#include "host/presentation.h"

#include <gtest/gtest.h>

#include "display/display.h"

namespace vmf {
namespace {

TEST(Presentation, ThePictureIsTheLargestCentred4By3Rectangle) {
    struct Case {
        int w, h;
        Viewport view;
    };
    // At 1200 x 600 the height is the limit: 600 x 4 / 3 = 800 wide, and the 400 left over is
    // split into bars of 200. At 800 x 1000 the width is the limit, giving 600 lines with 200
    // above and below. An empty window gives an empty rectangle.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},     // exactly 4:3
        {1200, 600, {200, 0, 800, 600}},  // wide: bars left and right
        {800, 1000, {0, 200, 800, 600}},  // tall: bars above and below
        {1920, 1080, {240, 0, 1440, 1080}}, {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fit_four_by_three(c.w, c.h), c.view) << c.w << " x " << c.h;
}

TEST(Presentation, WindowPositionsMapToMouseUnitsAndBack) {
    Viewport view{200, 0, 800, 600};
    EXPECT_EQ(window_to_mouse(200, 0, view, 200), (MouseUnits{0, 0}));
    // The last pixel gives the last unit because fractions are dropped: 799 x 640 / 800 = 639.2
    // and 599 x 200 / 600 = 199.7.
    EXPECT_EQ(window_to_mouse(999, 599, view, 200), (MouseUnits{639, 199}));
    EXPECT_EQ(window_to_mouse(600, 300, view, 350), (MouseUnits{320, 175}));
    EXPECT_EQ(window_to_mouse(50, -20, view, 200), (MouseUnits{0, 0})) << "clamped from the bars";
    EXPECT_EQ(window_to_mouse(1100, 700, view, 200), (MouseUnits{639, 199}));
    for (int ux : {0, 1, 319, 639}) {
        for (int uy : {0, 100, 199}) {
            // The way back must pick a pixel that really belongs to the unit. Unit 1 begins 1.25
            // pixels in, so rounding down to pixel 1 would map back to 1 x 640 / 800 = 0.8, which
            // is unit 0.
            MouseUnits w = mouse_to_window(ux, uy, view, 200);
            EXPECT_EQ(window_to_mouse(w.x, w.y, view, 200), (MouseUnits{ux, uy}))
                << ux << "," << uy;
        }
    }
}

// Makes a visible pointer with a two row tip. The screen mask of ones keeps the picture under it,
// and each pointer bit then inverts a pixel. The highest bit is the leftmost column, so 0xC000
// covers the first two.
PointerOverlay arrow_at(int x, int y) {
    PointerOverlay p;
    p.visible = true;
    p.x = x;
    p.y = y;
    p.screen_mask.fill(0xFFFF);
    p.pointer_mask[0] = 0x8000;  // the tip
    p.pointer_mask[1] = 0xC000;
    return p;
}

TEST(Presentation, ThePointerInvertsColourNumbersUnderItsBits) {
    Display display;
    display.set_display_mode(DisplayMode::low16);
    display.fill_box({0, 0}, {319, 199}, 15);
    display.plot_point({101, 51}, 4);
    std::vector<uint32_t> argb;
    compose_picture(display, arrow_at(200, 50), argb);  // 320 pixels: x 200 is pixel 100
    EXPECT_EQ(argb[50 * 320 + 100], 0xFF000000u) << "white XOR 15 is black";
    EXPECT_EQ(argb[51 * 320 + 100], 0xFF000000u);
    EXPECT_EQ(argb[51 * 320 + 101], 0xFF55FFFFu) << "red (4) XOR 15 is light cyan (11)";
    EXPECT_EQ(argb[50 * 320 + 101], 0xFFFFFFFFu) << "no bit: unchanged";
    EXPECT_EQ(display.pixel(100, 50), 15) << "the picture itself never sees the pointer";

    PointerOverlay hidden = arrow_at(200, 50);
    hidden.visible = false;
    // The buffer is composed afresh, so the pixel the visible pointer had turned black is white
    // again.
    compose_picture(display, hidden, argb);
    EXPECT_EQ(argb[50 * 320 + 100], 0xFFFFFFFFu);
}

// A pointer that uses every one of its 16 rows: one bit a row down the
// diagonal, and the whole last row.
TEST(Presentation, ThePointerIsDrawnOnAllSixteenRowsAndColumns) {
    Display display;
    display.set_display_mode(DisplayMode::low16);
    display.fill_box({0, 0}, {319, 199}, 15);
    PointerOverlay p = arrow_at(200, 50);  // pixel 100, row 50
    // Row 3, for example, gets 0x1000, which is column 3. The last row is then replaced by a full
    // one.
    for (int row = 0; row < 16; ++row) p.pointer_mask[size_t(row)] = uint16_t(0x8000u >> row);
    p.pointer_mask[15] = 0xFFFF;
    std::vector<uint32_t> argb;
    compose_picture(display, p, argb);
    auto at = [&](int x, int y) { return argb[size_t(y) * 320 + size_t(x)]; };
    constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;
    // Stops before the last row, where the pixel to the right of the diagonal would be covered
    // too.
    for (int row = 0; row < 15; ++row) {
        EXPECT_EQ(at(100 + row, 50 + row), kBlack) << "row " << row;
        EXPECT_EQ(at(100 + row + 1, 50 + row), kWhite) << "row " << row;
    }
    for (int col = 0; col < 16; ++col) EXPECT_EQ(at(100 + col, 65), kBlack) << "last row, " << col;
    EXPECT_EQ(at(116, 65), kWhite) << "16 columns, no more";
    EXPECT_EQ(at(100, 66), kWhite) << "16 rows, no more";
}

// Window pixels inside the picture: from its left and top edges up to, not
// including, x + w and y + h.
TEST(Presentation, TheViewportHoldsItsEdgesButNotTheOnesPastIt) {
    const Viewport view{200, 10, 800, 600};
    struct Case {
        int x, y;
        bool inside;
    };
    // With x 200 and width 800 the last column inside is 999; with y 10 and height 600 the last
    // row inside is 609.
    for (Case c :
         {Case{200, 10, true}, Case{199, 10, false}, Case{200, 9, false}, Case{999, 609, true},
          Case{1000, 609, false}, Case{999, 610, false}, Case{600, 300, true}}) {
        EXPECT_EQ(view.contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
    }
}

TEST(Presentation, TheHotSpotAndScreenMaskPlaceAndBlankThePointer) {
    PointerOverlay p = arrow_at(100, 20);  // 640 across: pixel 100
    // The hot spot is the pointer's own pixel that sits at its position, so the top left corner
    // moves to (99, 19).
    p.hot_x = 1;
    p.hot_y = 1;
    // Clears only the leftmost bit of the first row: there 9 AND 0 is 0, and 0 XOR 15 is 15.
    p.screen_mask[0] = 0x7FFF;
    EXPECT_EQ(pointer_colour(9, p, 99, 19, 640, 16), 15)
        << "the tip: screen bit 0 makes it black, the pointer bit inverts that";
    EXPECT_EQ(pointer_colour(9, p, 100, 19, 640, 16), 9);
    // The second row still has its screen bit set, so the 9 is kept and inverted to 6 instead of
    // being blanked first.
    EXPECT_EQ(pointer_colour(9, p, 99, 20, 640, 16), 9 ^ 15);
    EXPECT_EQ(pointer_colour(200, p, 99, 20, 640, 256), 200 ^ 255)
        << "256 colours invert all 8 bits";
}

TEST(Presentation, OnlyAChangedPointerNeedsShowingAgain) {
    PointerOverlay a = arrow_at(10, 10), b = arrow_at(10, 10);
    EXPECT_TRUE(same_pointer(a, b));
    b.x = 12;
    EXPECT_FALSE(same_pointer(a, b));
    // The positions still differ here, 10 against 12, so only the hidden state can make the two
    // equal.
    a.visible = b.visible = false;
    EXPECT_TRUE(same_pointer(a, b)) << "hidden pointers look alike wherever they are";
}

TEST(Presentation, TheChangedPartBoundsEveryDifferingPixel) {
    const int w = 8, h = 5;
    std::vector<uint8_t> before(w * h, 7);
    struct Case {
        std::vector<std::pair<int, int>> changed;  // (x, y)
        PicturePart part;
    };
    // A part is left, top, right and bottom, with the last two just past the change. Pixels (6, 1)
    // and (1, 3) therefore give 1, 1, 7, 4. No change gives the empty part.
    const Case cases[] = {
        {{}, {}},
        {{{3, 2}}, {3, 2, 4, 3}},
        {{{0, 0}}, {0, 0, 1, 1}},
        {{{7, 4}}, {7, 4, 8, 5}},
        {{{6, 1}, {1, 3}}, {1, 1, 7, 4}},
        {{{2, 0}, {2, 4}, {5, 2}}, {2, 0, 6, 5}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> now = before;
        for (auto [x, y] : c.changed) now[y * w + x] = 9;
        EXPECT_EQ(changed_part(now, before, w, h), c.part) << c.changed.size() << " changed";
    }
    // A picture of another size is changed everywhere.
    EXPECT_EQ(changed_part(std::vector<uint8_t>(w * h), std::vector<uint8_t>(3), w, h),
              (PicturePart{0, 0, w, h}));
}

// Colour number n stands for 0x00n0n0n0 here, so each is told apart.
PaletteColours numbered_colours() {
    PaletteColours colours{};
    // The three copies of n take bits 20 to 27, 12 to 19 and 4 to 11 and never overlap, so even
    // numbers above 15 stay distinct: 20 gives 0x01414140.
    for (uint32_t n = 0; n < 256; ++n) colours[n] = n << 20 | n << 12 | n << 4;
    return colours;
}

TEST(Presentation, EachSurfacePixelTakesThePicturePixelUnderIt) {
    // Three columns and two rows stretched to 7 x 3 at (1, 1) of a 9 x 5 surface.
    const PaletteColours colours = numbered_colours();
    const std::vector<uint8_t> picture = {1, 2, 3, 4, 5, 6};
    // 0xEE is none of the colours used here, so it shows which surface pixels were left alone.
    std::vector<uint32_t> surface(9 * 5, 0xEE);
    Viewport written =
        stretch_part(picture, colours, 3, 2, {0, 0, 3, 2}, {1, 1, 7, 3}, surface.data(), 9);
    EXPECT_EQ(written, (Viewport{1, 1, 7, 3}));
    const uint32_t E = 0xEE, c1 = 0x101010, c2 = 0x202020, c3 = 0x303030, c4 = 0x404040,
                   c5 = 0x505050, c6 = 0x606060;
    // Surface column c inside the view shows picture column c x 3 / 7 with the fraction dropped,
    // giving 0, 0, 0, 1, 1, 2, 2. Rows follow r x 2 / 3 in the same way, giving 0, 0, 1.
    const std::vector<uint32_t> want = {
        E, E,  E,  E,  E,  E,  E,  E,  E,  //
        E, c1, c1, c1, c2, c2, c3, c3, E,  //
        E, c1, c1, c1, c2, c2, c3, c3, E,  //
        E, c4, c4, c4, c5, c5, c6, c6, E,  //
        E, E,  E,  E,  E,  E,  E,  E,  E,  //
    };
    EXPECT_EQ(surface, want);

    // Only the middle column: the surface columns that show it, and no others.
    const std::vector<uint8_t> other = {10, 20, 30, 40, 50, 60};
    written = stretch_part(other, colours, 3, 2, {1, 0, 2, 2}, {1, 1, 7, 3}, surface.data(), 9);
    // Picture column 1 shows in columns 3 and 4 of the view, which are 4 and 5 of the surface
    // since the view begins at 1.
    EXPECT_EQ(written, (Viewport{4, 1, 2, 3}));
    // The neighbours on both sides keep the colours of the first picture; a part drawn one column
    // too wide would bring in the new ones.
    EXPECT_EQ(surface[1 * 9 + 3], c1);
    EXPECT_EQ(surface[1 * 9 + 4], colours[20]);
    EXPECT_EQ(surface[3 * 9 + 5], colours[50]);
    EXPECT_EQ(surface[3 * 9 + 6], c6);
}

TEST(Presentation, APictureShownPartByPartLooksAsOneShownWhole) {
    struct Size {
        int w, h;
        Viewport view;
        int surface_w, surface_h;
    };
    // The last two views are not whole multiples of the picture. At 1213 pixels for 640 columns
    // some columns are one pixel wide and others two, which is where an edge of a part could be
    // rounded wrongly.
    const Size sizes[] = {
        {640, 350, {0, 32, 1280, 960}, 1280, 1024},
        {320, 200, {13, 0, 1000, 750}, 1026, 750},
        {640, 350, {1, 2, 1213, 910}, 1215, 913},
    };
    const PaletteColours colours = numbered_colours();
    uint32_t seed = 12345;
    // A fixed seed makes each run the same. The unsigned product wraps by definition, and pixels
    // take the top byte because the low bits of such a generator repeat after a short cycle.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (const Size& s : sizes) {
        std::vector<uint8_t> picture(size_t(s.w) * s.h);
        for (auto& p : picture) p = uint8_t(next() >> 24);
        std::vector<uint32_t> shown(size_t(s.surface_w) * s.surface_h, 0);
        stretch_part(picture, colours, s.w, s.h, {0, 0, s.w, s.h}, s.view, shown.data(),
                     s.surface_w);
        for (int change = 0; change < 20; ++change) {
            std::vector<uint8_t> before = picture;
            // A figure drawn: a block of new pixels somewhere.
            int x = int(next() % s.w), y = int(next() % s.h);
            int bw = 1 + int(next() % 40), bh = 1 + int(next() % 30);
            // A block that would run past the right or bottom edge is cut off there, so changes
            // touching the edges are tried too.
            for (int yy = y; yy < std::min(s.h, y + bh); ++yy)
                for (int xx = x; xx < std::min(s.w, x + bw); ++xx)
                    picture[size_t(yy) * s.w + xx] = uint8_t(next() >> 24);
            // The surface is never cleared between changes, so each round builds on all the
            // partial updates before it.
            stretch_part(picture, colours, s.w, s.h, changed_part(picture, before, s.w, s.h),
                         s.view, shown.data(), s.surface_w);
            // The reference starts from zeros, as the other surface did, so the comparison also
            // catches pixels written outside the view.
            std::vector<uint32_t> whole(shown.size(), 0);
            stretch_part(picture, colours, s.w, s.h, {0, 0, s.w, s.h}, s.view, whole.data(),
                         s.surface_w);
            ASSERT_EQ(shown, whole) << s.w << " x " << s.h << ", change " << change;
        }
    }
}

TEST(Presentation, ColourNumbersInTheirColoursAreThePicture) {
    // The saver's 256 colours and a pointer over the picture's corner.
    Display display;
    display.set_display_mode(DisplayMode::low256);
    for (int y = 0; y < display.height(); ++y)
        for (int x = 0; x < display.width(); ++x)
            display.plot_point({float(x), float(y)}, (x * 7 + y * 3) & 0xFF);
    PointerOverlay pointer;
    pointer.visible = true;
    pointer.x = 4;
    pointer.y = 3;
    // The two masks complement each other: the outer four columns on each side are blanked and
    // then inverted to 255, and the middle eight keep the picture.
    pointer.screen_mask.fill(0x0FF0);
    pointer.pointer_mask.fill(0xF00F);
    std::vector<uint32_t> argb;
    compose_picture(display, pointer, argb);
    std::vector<uint8_t> numbers;
    compose_colour_numbers(display, pointer, numbers);
    const PaletteColours colours = palette_colours(display);
    // The sizes must agree before the loop, which uses one index for both buffers.
    ASSERT_EQ(numbers.size(), argb.size());
    for (size_t i = 0; i < argb.size(); ++i)
        ASSERT_EQ(colours[numbers[i]], argb[i]) << "pixel " << i;
}

}  // namespace
}  // namespace vmf
