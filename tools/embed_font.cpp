// Build-time tool: takes the code page 437 glyphs out of two console fonts
// (8 x 8 and 8 x 14, gzip'd PSF with a Unicode table) and writes them as
// constant arrays into a C++ source, so the program needs no font files.
//
//   embed_font IN8.psf.gz IN14.psf.gz OUT.cpp

#include <zlib.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fontreader/cp437.h"
#include "fontreader/psf.h"

namespace {

// Stand-ins for characters a console font may lack: a look-alike that the
// font is more likely to have.
struct Fallback {
    char32_t wanted;
    std::initializer_list<char32_t> instead;
};
const Fallback kFallbacks[] = {
    {0x0000, {0x0020}},          // blank cell
    {0x00A0, {0x0020}},          // no-break space
    {0x2219, {0x00B7, 0x2022}},  // bullet operator
    {0x2022, {0x2219, 0x00B7}},  // bullet
    {0x03B2, {0x00DF}},          // beta / sharp s share a glyph on the PC
    {0x00DF, {0x03B2}},         {0x03BC, {0x00B5}}, {0x00B5, {0x03BC}}, {0x03A9, {0x2126}},
    {0x2126, {0x03A9}},         {0x220A, {0x03B5}}, {0x03B5, {0x220A}},
};

std::optional<std::vector<uint8_t>> read_gzip(const std::string& path, std::string& error) {
    gzFile in = gzopen(path.c_str(), "rb");
    if (!in) {
        error = "cannot open it";
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    std::array<uint8_t, 16384> buffer;
    for (;;) {
        int n = gzread(in, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) {
            int code = 0;
            error = std::string("cannot decompress it: ") + gzerror(in, &code);
            gzclose(in);
            return std::nullopt;
        }
        if (n == 0) {
            // A stream cut short reads like a short file; zlib still knows.
            int code = Z_OK;
            const char* why = gzerror(in, &code);
            if (code != Z_OK) {
                error = std::string("cannot decompress it: ") + why;
                gzclose(in);
                return std::nullopt;
            }
            break;
        }
        data.insert(data.end(), buffer.begin(), buffer.begin() + n);
        if (data.size() > (64u << 20)) {
            error = "it is far too large for a console font";
            gzclose(in);
            return std::nullopt;
        }
    }
    gzclose(in);
    return data;
}

std::optional<vmf::PsfFont> load_font(const std::string& path, int height) {
    std::string error;
    auto data = read_gzip(path, error);
    std::optional<vmf::PsfFont> font;
    if (data) font = vmf::parse_psf(*data, &error);
    if (font && font->unicode_to_glyph.empty()) error = "it has no Unicode table", font.reset();
    if (font && (font->width != 8 || font->height != height)) {
        error = "its glyphs are " + std::to_string(font->width) + " x " +
                std::to_string(font->height) + ", not 8 x " + std::to_string(height);
        font.reset();
    }
    if (!font) std::fprintf(stderr, "embed_font: font %s: %s\n", path.c_str(), error.c_str());
    return font;
}

std::optional<std::span<const uint8_t>> find_glyph(const vmf::PsfFont& font, char32_t wanted) {
    if (auto glyph = font.glyph_for(wanted)) return glyph;
    for (const Fallback& f : kFallbacks) {
        if (f.wanted != wanted) continue;
        for (char32_t other : f.instead) {
            if (auto glyph = font.glyph_for(other)) return glyph;
        }
    }
    return std::nullopt;
}

// Writes one 256-glyph table; reports the codes that got a blank glyph.
void write_table(std::ostream& out, const vmf::PsfFont& font, const std::string& name,
                 const std::string& path) {
    const int height = font.height;
    int missing = 0;
    std::string missing_list;
    out << "constexpr uint8_t " << name << "[256][" << height << "] = {\n";
    for (int code = 0; code < 256; ++code) {
        const char32_t wanted = vmf::cp437_to_unicode(static_cast<uint8_t>(code));
        auto glyph = find_glyph(font, wanted);
        if (!glyph) {
            ++missing;
            char buf[32];
            std::snprintf(buf, sizeof buf, " %d (U+%04X)", code, static_cast<unsigned>(wanted));
            missing_list += buf;
        }
        out << "    {";
        for (int row = 0; row < height; ++row) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", glyph ? (*glyph)[row] : 0);
            out << (row ? ", " : "") << buf;
        }
        out << "},  // " << code << "\n";
    }
    out << "};\n\n";
    std::printf("embed_font: %s: %d of 256 code page 437 glyphs missing (drawn blank)%s\n",
                path.c_str(), missing, missing_list.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: embed_font IN8.psf.gz IN14.psf.gz OUT.cpp\n");
        return 2;
    }
    auto font8 = load_font(argv[1], 8);
    auto font14 = load_font(argv[2], 14);
    if (!font8 || !font14) return 1;

    std::ostringstream out;
    out << "// Generated by embed_font from " << argv[1] << " and " << argv[2]
        << ". Do not edit.\n\n"
           "#include \"display/font.h\"\n\n"
           "namespace vmf {\n\nnamespace {\n\n";
    write_table(out, *font8, "kGlyphs8x8", argv[1]);
    write_table(out, *font14, "kGlyphs8x14", argv[2]);
    out << "}  // namespace\n\n"
           "std::span<const uint8_t, 8> glyph_8x8(uint8_t code) {\n"
           "    return std::span<const uint8_t, 8>(kGlyphs8x8[code], 8);\n}\n\n"
           "std::span<const uint8_t, 14> glyph_8x14(uint8_t code) {\n"
           "    return std::span<const uint8_t, 14>(kGlyphs8x14[code], 14);\n}\n\n"
           "}  // namespace vmf\n";

    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
        std::fprintf(stderr, "embed_font: cannot write %s\n", argv[3]);
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
