#include "host/shown_text.h"

namespace vmf {

namespace {

// The length of the UTF-8 sequence that starts at text[i], or 0 when the
// bytes there are not one.
size_t utf8_length(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

constexpr char kHex[] = "0123456789abcdef";

// Characters that show nothing, or break or turn the line: zero-width
// spaces and joiners, direction marks and overrides, the line and paragraph
// separators, the byte-order mark.
bool invisible(std::string_view utf8) {
    if (utf8.size() != 3) return false;
    auto b = [&](size_t k) { return static_cast<unsigned char>(utf8[k]); };
    if (b(0) == 0xEF) return b(1) == 0xBB && b(2) == 0xBF;
    if (b(0) != 0xE2) return false;
    if (b(1) == 0x80) return (b(2) >= 0x8B && b(2) <= 0x8F) || (b(2) >= 0xA8 && b(2) <= 0xAE);
    return b(1) == 0x81 && b(2) >= 0xA6 && b(2) <= 0xA9;
}

void escape(unsigned char c, std::string& out) {
    switch (c) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        case '\0': out += "\\0"; return;
        default:
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
    }
}

}  // namespace

// Mended: values used to be echoed raw, so a newline split a message in two
// and escape sequences reached the terminal.
std::string shown(std::string_view value) {
    std::string out;
    size_t characters = 0;
    size_t i = 0;
    while (i < value.size()) {
        if (characters == kShownLength) {
            out += "...";
            break;
        }
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c >= 0x80) {
            size_t length = utf8_length(value, i);
            // U+0080 to U+009F are control characters too.
            bool control =
                length == 2 && c == 0xC2 && static_cast<unsigned char>(value[i + 1]) < 0xA0;
            if (length > 0 && !control && invisible(value.substr(i, length))) {
                unsigned point = (c & 0x0F) << 12 |
                                 (static_cast<unsigned char>(value[i + 1]) & 0x3F) << 6 |
                                 (static_cast<unsigned char>(value[i + 2]) & 0x3F);
                out += "\\u";
                for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(point >> shift) & 15];
                i += length;
            } else if (length > 0 && !control) {
                out.append(value.substr(i, length));
                i += length;
            } else {
                for (size_t k = 0; k < (control ? 2 : 1); ++k)
                    escape(static_cast<unsigned char>(value[i + k]), out);
                i += control ? 2 : 1;
            }
        } else if (c < 0x20 || c == 0x7F) {
            escape(c, out);
            ++i;
        } else {
            out += static_cast<char>(c);
            ++i;
        }
        ++characters;
    }
    return out;
}

std::string shown_quoted(std::string_view value) { return "'" + shown(value) + "'"; }

}  // namespace vmf
