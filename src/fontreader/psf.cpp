/*
 * Turns the bytes of a PSF1 or PSF2 console font into glyph bitmaps and a map from code points to
 * glyph numbers. The leading bytes choose the format, then one Reader runs through header, glyphs
 * and optional Unicode table, each step starting where the one before stopped. The glyphs must be
 * loaded before the table, because the table readers take their number of rounds from
 * glyph_count(), which is worked out from the loaded bytes. The first failed step ends the parse
 * with its reason, and bytes after the last part are ignored.
 */
#include "fontreader/psf.h"

#include <cstddef>

namespace vmf {

namespace {

// Sizes beyond these are not console fonts; refusing them keeps a forged
// header from asking for gigabytes.
constexpr uint32_t kMaxGlyphs = 65536;
constexpr uint32_t kMaxSide = 256;

// A cursor over the input that never reads past its end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}
    size_t left() const { return data_.size() - pos_; }
    size_t pos() const { return pos_; }
    // The readers return false when too few bytes are left, and then leave both the cursor and the
    // output as they were.
    bool u8(uint8_t& v) {
        if (left() < 1) return false;
        v = data_[pos_++];
        return true;
    }
    bool u16(uint16_t& v) {
        if (left() < 2) return false;
        // Low byte first: 34 12 gives 0x1234.
        v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        if (left() < 4) return false;
        v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | data_[pos_ + i];
        pos_ += 4;
        return true;
    }
    bool bytes(size_t n, std::vector<uint8_t>& out) {
        // Tested before the copy, so a size larger than the input allocates nothing.
        if (left() < n) return false;
        out.assign(data_.begin() + pos_, data_.begin() + pos_ + n);
        pos_ += n;
        return true;
    }
    // Counts from the start of the input, not from the cursor; the very end is allowed, and the
    // next read then fails.
    bool skip_to(size_t pos) {
        if (pos > data_.size()) return false;
        pos_ = pos;
        return true;
    }

private:
    std::span<const uint8_t> data_;
    // Never exceeds data_.size(); otherwise the subtraction in left() would wrap round.
    size_t pos_ = 0;
};

// Returns false so that a caller can report and leave in one statement; a null error drops the
// reason.
bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

bool valid_code_point(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

void add_mapping(PsfFont& font, char32_t code_point, int glyph) {
    font.unicode_to_glyph.emplace(code_point, glyph);  // the first glyph named wins
}

// One UTF-8 character whose first byte is already read; strict (no overlong
// forms, no surrogates).
bool read_utf8(Reader& in, uint8_t first, char32_t& out) {
    int extra;
    char32_t c;
    if (first < 0x80) {
        out = first;
        return true;
    } else if ((first & 0xE0) == 0xC0) {
        extra = 1;
        c = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        extra = 2;
        c = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        extra = 3;
        c = first & 0x07;
    } else {
        // A continuation byte (0x80 to 0xBF) cannot start a character, nor can 0xF8 and above.
        return false;
    }
    for (int i = 0; i < extra; ++i) {
        uint8_t b;
        if (!in.u8(b) || (b & 0xC0) != 0x80) return false;
        // Each further byte adds six bits: E2 94 80 goes 0x2, 0x94, 0x2500.
        c = c << 6 | (b & 0x3F);
    }
    // Indexed by the number of extra bytes: C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || !valid_code_point(c)) return false;
    out = c;
    return true;
}

bool read_psf1_table(Reader& in, PsfFont& font, std::string* error) {
    for (int glyph = 0; glyph < font.glyph_count(); ++glyph) {
        bool in_sequence = false;  // sequences of combining characters are not used
        for (;;) {
            uint16_t v;
            if (!in.u16(v)) return fail(error, "the Unicode table ends early");
            // Both markers would pass valid_code_point, so they are tested first. After 0xFFFE the
            // rest of this glyph's entry is read but not mapped.
            if (v == 0xFFFF) break;
            if (v == 0xFFFE) {
                in_sequence = true;
                continue;
            }
            if (!valid_code_point(v)) return fail(error, "the Unicode table holds a surrogate");
            if (!in_sequence) add_mapping(font, v, glyph);
        }
    }
    return true;
}

bool read_psf2_table(Reader& in, PsfFont& font, std::string* error) {
    for (int glyph = 0; glyph < font.glyph_count(); ++glyph) {
        bool in_sequence = false;
        for (;;) {
            uint8_t b;
            if (!in.u8(b)) return fail(error, "the Unicode table ends early");
            // 0xFF and 0xFE never occur in UTF-8, so testing the first byte is enough to tell a
            // marker from a character.
            if (b == 0xFF) break;
            if (b == 0xFE) {
                in_sequence = true;
                continue;
            }
            char32_t c;
            if (!read_utf8(in, b, c)) return fail(error, "the Unicode table has bad UTF-8");
            if (!in_sequence) add_mapping(font, c, glyph);
        }
    }
    return true;
}

bool parse_psf1(Reader& in, PsfFont& font, std::string* error) {
    uint8_t magic0, magic1, mode, charsize;
    if (!in.u8(magic0) || !in.u8(magic1) || !in.u8(mode) || !in.u8(charsize)) {
        return fail(error, "the PSF1 header is cut short");
    }
    if (mode > 0x07) return fail(error, "unknown PSF1 mode bits");
    if (charsize == 0) return fail(error, "glyph height 0");
    const size_t count = (mode & 0x01) ? 512 : 256;
    font.width = 8;
    font.height = charsize;
    font.bytes_per_row = 1;
    if (!in.bytes(count * charsize, font.glyphs)) return fail(error, "the glyphs are cut short");
    // Either of the two bits announces a table; without one the font is accepted with an empty
    // map.
    const bool has_table = (mode & 0x06) != 0;
    return !has_table || read_psf1_table(in, font, error);
}

bool parse_psf2(Reader& in, PsfFont& font, std::string* error) {
    uint32_t magic, version, header_size, flags, length, charsize, height, width;
    if (!in.u32(magic) || !in.u32(version) || !in.u32(header_size) || !in.u32(flags) ||
        !in.u32(length) || !in.u32(charsize) || !in.u32(height) || !in.u32(width)) {
        return fail(error, "the PSF2 header is cut short");
    }
    if (version != 0) return fail(error, "unknown PSF2 version");
    if (header_size < 32) return fail(error, "PSF2 header size below 32");
    if (flags & ~1u) return fail(error, "unknown PSF2 flags");
    if (length == 0 || length > kMaxGlyphs) return fail(error, "bad glyph count");
    if (width == 0 || width > kMaxSide || height == 0 || height > kMaxSide) {
        return fail(error, "bad glyph size");
    }
    // Rows are padded to whole bytes: a width of 12 takes (12 + 7) / 8 = 2. With both sides at
    // most 256, the product below is at most 8192 and cannot overflow.
    const uint32_t bytes_per_row = (width + 7) / 8;
    if (charsize != height * bytes_per_row) return fail(error, "glyph size does not match");
    // The header may be longer than the 32 bytes read so far; the glyphs start where it says it
    // ends.
    if (!in.skip_to(header_size)) return fail(error, "the PSF2 header is cut short");
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.bytes_per_row = static_cast<int>(bytes_per_row);
    if (!in.bytes(static_cast<size_t>(length) * charsize, font.glyphs)) {
        return fail(error, "the glyphs are cut short");
    }
    return !(flags & 1u) || read_psf2_table(in, font, error);
}

}  // namespace

int PsfFont::glyph_count() const {
    const size_t glyph_bytes = static_cast<size_t>(height) * bytes_per_row;
    // A zero glyph size gives 0 instead of a division by zero.
    return glyph_bytes == 0 ? 0 : static_cast<int>(glyphs.size() / glyph_bytes);
}

// The result is a view into glyphs, so it holds only while this font lives and its glyphs stay
// unchanged. With 14 one-byte rows, glyph 65 is the 14 bytes from offset 910.
std::optional<std::span<const uint8_t>> PsfFont::glyph_for(char32_t code_point) const {
    auto it = unicode_to_glyph.find(code_point);
    if (it == unicode_to_glyph.end() || it->second < 0 || it->second >= glyph_count()) {
        return std::nullopt;
    }
    const size_t glyph_bytes = static_cast<size_t>(height) * bytes_per_row;
    return std::span<const uint8_t>(glyphs).subspan(it->second * glyph_bytes, glyph_bytes);
}

std::optional<PsfFont> parse_psf(std::span<const uint8_t> data, std::string* error) {
    PsfFont font;
    Reader in(data);
    bool ok;
    // Only peeks at the magic: the cursor stays at 0, and the chosen parser reads these bytes
    // again as part of its header.
    if (data.size() >= 2 && data[0] == 0x36 && data[1] == 0x04) {
        ok = parse_psf1(in, font, error);
    } else if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A &&
               data[3] == 0x86) {
        ok = parse_psf2(in, font, error);
    } else {
        ok = fail(error, "not a PSF1 or PSF2 font");
    }
    if (!ok) return std::nullopt;
    return font;
}

}  // namespace vmf
