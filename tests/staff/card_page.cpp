#include "staff/card_page.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "staff/clef.h"
#include "staff/key_signature.h"
#include "staff/note.h"
#include "staff/staff.h"

namespace vmf::testing {

CardPage::CardPage() { clear_page(); }

void CardPage::clear_page() { q.p.display.fill_box({0, 0}, {319, 199}, 15 - q.p.state.ink_colour); }

void CardPage::set_card(const CardSpec& card) {
    SessionState& s = q.p.state;
    s.card_clef = card.clef;
    s.card_step = card.step;
    s.card_key_kind = card.kind;
    s.card_sharps = card.kind == sharp_key ? card.count : 0;
    s.card_flats = card.kind == flat_key ? card.count : 0;
    s.card_note_value = card.note_value;
    s.card_dot_roll = card.dot_roll;
    s.note_head_y = staff_y(card.step);
}

void CardPage::draw_card_marks(const CardSpec& card) {
    set_card(card);
    clear_page();
    draw_staff(q.p, false);
    draw_clef(q.p);
    draw_note(q.p);
    draw_key_signature(q.p);
}

void CardPage::draw_card(const CardSpec& card) {
    draw_card_marks(card);
    draw_staff(q.p, true);
}

std::vector<uint8_t> CardPage::pixels() const {
    auto p = q.p.display.pixels();
    return {p.begin(), p.end()};
}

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
            row[static_cast<size_t>(x)] =
                static_cast<png_byte>(display.pixel(x / scale, y / scale));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace vmf::testing
