/*
 * Builds small PSF1 and PSF2 fonts in memory and feeds them to parse_psf, whole, altered or cut
 * short. The two builders give each glyph rows of a known byte, so a lookup by code point shows
 * which glyph was found. The refusal tests start from these good fonts and spoil one property at a
 * time, and they also expect an error text. The last test checks the CP437 mapping and needs no
 * font.
 */
#include "fontreader/psf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontreader/cp437.h"

namespace vmf {
namespace {

using Bytes = std::vector<uint8_t>;

// Both helpers write the low byte first, as PSF files store their numbers: 0xFFFE becomes FE FF.
void put16(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A PSF1 font of 256 glyphs of the given height; glyph g has every row g.
// Glyph g maps to U+0100 + g, glyph 65 also to 'A', glyph 66 to 'A' as well
// (ignored, the first wins) and to a sequence (ignored).
Bytes psf1_font(uint8_t height = 8) {
    // The mode byte 0x02 announces a Unicode table and leaves the count at 256 glyphs. The glyph
    // data starts at offset 4 and the table at 4 + 256 * height, offsets that the refusal cases
    // use.
    Bytes b = {0x36, 0x04, 0x02, height};
    for (int g = 0; g < 256; ++g) b.insert(b.end(), height, uint8_t(g));
    for (int g = 0; g < 256; ++g) {
        put16(b, uint16_t(0x100 + g));
        if (g == 65 || g == 66) put16(b, 'A');
        if (g == 66) {
            // 0xFFFE starts a sequence that lasts until the glyph's closing 0xFFFF, so 'B' with
            // the combining U+0301 must not become an entry for 'B'.
            put16(b, 0xFFFE);
            put16(b, 'B');
            put16(b, 0x0301);
        }
        put16(b, 0xFFFF);
    }
    return b;
}

// A PSF2 font of 4 glyphs 10 pixels wide (2 bytes a row) and 3 high; glyph 2
// maps to U+20AC (3 bytes of UTF-8) and glyph 3 to U+1F600 (4 bytes).
Bytes psf2_font() {
    Bytes b = {0x72, 0xB5, 0x4A, 0x86};
    put32(b, 0);   // version
    put32(b, 32);  // header size
    put32(b, 1);   // flags: Unicode table
    put32(b, 4);   // glyphs
    put32(b, 6);   // bytes per glyph
    put32(b, 3);   // height
    // Ten pixels need 2 bytes a row, and 2 * 3 rows give the 6 bytes per glyph above; the parser
    // refuses a font where these disagree.
    put32(b, 10);  // width
    for (int g = 0; g < 4; ++g) b.insert(b.end(), 6, uint8_t(0x10 + g));
    b.insert(b.end(), {'a', 0xFF});
    // In the PSF2 table 0xFE starts a sequence and 0xFF ends the glyph's entry, so 'b' is a code
    // point of glyph 1 but 'c' is not.
    b.insert(b.end(), {'b', 0xFE, 'c', 0xFF});
    b.insert(b.end(), {0xE2, 0x82, 0xAC, 0xFF});
    b.insert(b.end(), {0xF0, 0x9F, 0x98, 0x80, 0xFF});
    return b;
}

TEST(DisplayPsf, ReadsPsf1WithItsUnicodeTable) {
    std::string error;
    const auto font = parse_psf(psf1_font(14), &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->width, 8);
    EXPECT_EQ(font->height, 14);
    EXPECT_EQ(font->glyph_count(), 256);
    const auto a = font->glyph_for('A');
    ASSERT_TRUE(a);
    EXPECT_EQ(a->size(), 14u);
    EXPECT_EQ((*a)[13], 65) << "the first glyph named for a code point wins";
    // U+01FF is 0x100 + 255, the last glyph, so the whole table was read.
    EXPECT_EQ((*font->glyph_for(0x1FF))[0], 255);
    EXPECT_FALSE(font->glyph_for('B')) << "sequences are not single code points";
    EXPECT_FALSE(font->glyph_for(0x2551));
}

TEST(DisplayPsf, ReadsPsf2WithUtf8Table) {
    std::string error;
    const auto font = parse_psf(psf2_font(), &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->width, 10);
    EXPECT_EQ(font->height, 3);
    EXPECT_EQ(font->bytes_per_row, 2);
    EXPECT_EQ(font->glyph_count(), 4);
    EXPECT_EQ((*font->glyph_for('b'))[0], 0x11);
    EXPECT_FALSE(font->glyph_for('c'));
    // Byte 5 is the last of the glyph's 6, which shows that glyphs are spaced by their full size.
    EXPECT_EQ((*font->glyph_for(0x20AC))[5], 0x12);
    EXPECT_EQ((*font->glyph_for(0x1F600))[0], 0x13);
}

TEST(DisplayPsf, ReadsAFontWithoutTable) {
    Bytes b = {0x36, 0x04, 0x00, 8};
    // Glyph data and nothing after it: with mode 0 the font ends here. The same length with mode
    // 0x02 is refused below.
    b.resize(4 + 256 * 8);
    const auto font = parse_psf(b);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyph_count(), 256);
    EXPECT_TRUE(font->unicode_to_glyph.empty());
}

TEST(DisplayPsf, RefusesMalformedFonts) {
    struct Case {
        const char* what;
        Bytes data;
    };
    std::vector<Case> cases;
    // The change is made to a font that parses, so the refusal can be put down to that change
    // alone.
    auto psf1 = [](auto change) {
        Bytes b = psf1_font();
        change(b);
        return b;
    };
    auto psf2 = [](auto change) {
        Bytes b = psf2_font();
        change(b);
        return b;
    };
    // Overwrites a header field in place. The offsets are 4 version, 8 header size, 12 flags, 16
    // glyph count, 20 bytes per glyph, 24 height and 28 width.
    auto set32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    const size_t psf2_table = 32 + 4 * 6;
    cases = {
        {"empty", {}},
        {"one byte", {0x36}},
        {"not a font", {'h', 'e', 'l', 'l', 'o', 0, 0, 0}},
        {"psf1 header cut", {0x36, 0x04, 0x02}},
        {"psf1 glyphs cut", psf1([](Bytes& b) { b.resize(4 + 255 * 8); })},
        {"psf1 table cut", psf1([](Bytes& b) { b.pop_back(); })},
        {"psf1 table half a value", psf1([](Bytes& b) { b.resize(4 + 256 * 8 + 3); })},
        {"psf1 no table at all", psf1([](Bytes& b) { b.resize(4 + 256 * 8); })},
        {"psf1 height 0", {0x36, 0x04, 0x00, 0x00}},
        {"psf1 unknown mode", psf1([](Bytes& b) { b[2] = 0x12; })},
        {"psf1 512 glyphs but 256 given", psf1([](Bytes& b) { b[2] = 0x03; })},
        {"psf1 surrogate",
         psf1([](Bytes& b) { b[4 + 256 * 8] = 0x00, b[4 + 256 * 8 + 1] = 0xD8; })},
        {"psf2 header cut", psf2([](Bytes& b) { b.resize(31); })},
        {"psf2 version", psf2([&](Bytes& b) { set32(b, 4, 1); })},
        {"psf2 header size small", psf2([&](Bytes& b) { set32(b, 8, 16); })},
        {"psf2 header size past the end", psf2([&](Bytes& b) { set32(b, 8, 0xFFFFFFF0u); })},
        {"psf2 unknown flags", psf2([&](Bytes& b) { set32(b, 12, 3); })},
        {"psf2 no glyphs", psf2([&](Bytes& b) { set32(b, 16, 0); })},
        {"psf2 huge glyph count", psf2([&](Bytes& b) { set32(b, 16, 0xFFFFFFFFu); })},
        {"psf2 glyph size mismatch", psf2([&](Bytes& b) { set32(b, 20, 5); })},
        {"psf2 huge glyphs", psf2([&](Bytes& b) {
             // These sizes agree with each other: width 9 takes 2 bytes a row, and 2 * 0x40000000
             // is 0x80000000. Four such glyphs make 0x200000000 bytes, which is 0 in 32 bits, so
             // the length check must use wider arithmetic.
             set32(b, 20, 0x80000000u);
             set32(b, 24, 0x40000000u);
             set32(b, 28, 9);
         })},
        {"psf2 width 0", psf2([&](Bytes& b) { set32(b, 28, 0); })},
        {"psf2 height 0", psf2([&](Bytes& b) { set32(b, 24, 0), set32(b, 20, 0); })},
        {"psf2 glyphs cut", psf2([](Bytes& b) { b.resize(32 + 20); })},
        {"psf2 table cut", psf2([](Bytes& b) { b.pop_back(); })},
        {"psf2 utf-8 cut in a character", psf2([&](Bytes& b) { b.resize(b.size() - 3); })},
        {"psf2 stray continuation", psf2([&](Bytes& b) { b[psf2_table] = 0x80; })},
        {"psf2 overlong", psf2([&](Bytes& b) {
             // The bytes go in front of the intact table, so nothing but the bad character is
             // wrong. C0 81 spells U+0001 in two bytes where one is enough.
             b.insert(b.begin() + psf2_table, {0xC0, 0x81});
         })},
        {"psf2 encoded surrogate", psf2([&](Bytes& b) {
             // These three bytes decode to U+D800, a surrogate, which UTF-8 does not allow.
             b.insert(b.begin() + psf2_table, {0xED, 0xA0, 0x80});
         })},
        {"psf2 beyond U+10FFFF", psf2([&](Bytes& b) {
             // Decodes to 0x110000, one past the last code point.
             b.insert(b.begin() + psf2_table, {0xF4, 0x90, 0x80, 0x80});
         })},
        {"psf2 five-byte form", psf2([&](Bytes& b) {
             b.insert(b.begin() + psf2_table, {0xF8, 0x88, 0x80, 0x80, 0x80});
         })},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_psf(c.data, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(DisplayPsf, RefusesEveryCutOfAGoodFont) {
    for (const Bytes& good : {psf1_font(), psf2_font()}) {
        // Each length from 0 to one byte short is tried. A cut between two table entries must fail
        // as well, so a table has to hold an entry for every glyph.
        for (size_t n = 0; n < good.size(); ++n) {
            const Bytes cut(good.begin(), good.begin() + n);
            EXPECT_FALSE(parse_psf(cut)) << "cut at " << n << " of " << good.size();
        }
        EXPECT_TRUE(parse_psf(good));
    }
}

TEST(DisplayCp437, MapsEveryCodeToItsCharacter) {
    struct Case {
        uint8_t code;
        char32_t unicode;
    };
    // The codes below 32 and 127 stand for their pictures, not for control characters; 0 alone
    // stays U+0000.
    for (Case c : {Case{0, 0x0000}, {1, 0x263A},   {2, 0x263B},   {13, 0x266A},  {31, 0x25BC},
                   {32, ' '},       {'A', 'A'},    {126, '~'},    {127, 0x2302}, {128, 0x00C7},
                   {176, 0x2591},   {179, 0x2502}, {186, 0x2551}, {187, 0x2557}, {188, 0x255D},
                   {196, 0x2500},   {200, 0x255A}, {201, 0x2554}, {205, 0x2550}, {219, 0x2588},
                   {224, 0x03B1},   {225, 0x00DF}, {254, 0x25A0}, {255, 0x00A0}}) {
        EXPECT_EQ(cp437_to_unicode(c.code), c.unicode) << int(c.code);
    }
    // No two codes share a character.
    std::vector<char32_t> all;
    for (int code = 0; code < 256; ++code) all.push_back(cp437_to_unicode(uint8_t(code)));
    // Sorting brings equal characters next to each other, where adjacent_find sees them.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

}  // namespace
}  // namespace vmf
