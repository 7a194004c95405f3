/*
 * Draws music cards on a 320 by 200 page for tests, and offers helpers to compare pages and save
 * them as PNG. A CardPage holds one display and one current card; setting the card comes first,
 * because the note and key to draw are worked out from it. Tests can take a copy of the pixels
 * before and after a drawing step and ask whether the change stayed inside a box.
 */
#include "staff/card_page.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "frame/start_up.h"
#include "staff/clef.h"
#include "staff/key_signature.h"
#include "staff/note.h"
#include "staff/staff.h"

namespace vmf::testing {

CardPage::CardPage() {
    d.set_display_mode(DisplayMode::low16);
    clear_page();
}

void CardPage::clear_page() { d.fill_box({0, 0}, {319, 199}, 15 - kInk); }

// At most one of the two counts is nonzero, as a card has sharps or flats but not both.
KeySignature CardPage::key() const {
    return {KeyKind(card_.kind), card_.kind == sharp_key ? card_.count : 0,
            card_.kind == flat_key ? card_.count : 0};
}

NoteLook CardPage::note() const {
    return {
        card_.step, NoteValue(card_.note_value), card_.dot_roll == 3, {250, staff_y(card_.step)}};
}

void CardPage::draw_card_marks(const CardSpec& card) {
    // Must come before the drawing, since note() and key() read the stored card.
    set_card(card);
    clear_page();
    draw_staff(d, kInk);
    draw_clef(d, clef(), kInk);
    draw_note(d, note(), kInk);
    draw_key_signature(d, clef(), key(), kInk);
}

void CardPage::draw_card(const CardSpec& card) {
    draw_card_marks(card);
    // Draws the staff a second time, over the clef, note and key signature.
    draw_staff(d, kInk);
}

const std::array<float, 26>& black_keys() {
    // Filled on the first call only; the reference stays valid afterwards.
    static const std::array<float, 26> table = [] {
        SessionState s;
        load_black_key_table(s);
        return s.black_key_table;
    }();
    return table;
}

std::vector<uint8_t> CardPage::pixels() const {
    auto p = d.pixels();
    return {p.begin(), p.end()};
}

// The box includes both its corners, and two equal pages pass. Both vectors need all 64000 pixels.
bool CardPage::changes_inside(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0,
                              int y0, int x1, int y1) {
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            size_t i = static_cast<size_t>(y * 320 + x);
            bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
            if (a[i] != b[i] && !inside) return false;
        }
    }
    return true;
}

bool write_shot(const Display& display, const std::string& path, int scale) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where its structures are freed and the file
    // closed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    int w = display.width(), h = display.height();
    png_set_IHDR(png, info, static_cast<png_uint_32>(w * scale),
                 static_cast<png_uint_32>(h * scale), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(16);
    for (int i = 0; i < 16; ++i) {
        const Rgb6& c = display.palette()[static_cast<size_t>(i)];
        palette[static_cast<size_t>(i)] = {expand6(c.r), expand6(c.g), expand6(c.b)};
    }
    png_set_PLTE(png, info, palette.data(), 16);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w * scale));
    for (int y = 0; y < h * scale; ++y) {
        for (int x = 0; x < w * scale; ++x) {
            // The row holds palette numbers, not colours. Dividing repeats pixels: at scale 3,
            // columns 0 to 2 all read pixel 0.
            row[static_cast<size_t>(x)] =
                static_cast<png_byte>(display.pixel(x / scale, y / scale));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may only show here.
    return std::fclose(file) == 0;
}

}  // namespace vmf::testing
