// Console fonts from outside (the build reads them from a folder anyone can
// name): a malformed font is refused, a good one answers for every glyph.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fontreader/psf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const auto font = vmf::parse_psf(std::span<const uint8_t>(data, size), &why);
    if (!font) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    const size_t glyph_bytes = static_cast<size_t>(font->height) * font->bytes_per_row;
    for (const auto& [code_point, glyph] : font->unicode_to_glyph) {
        const auto rows = font->glyph_for(code_point);
        if (!rows || rows->size() != glyph_bytes) __builtin_trap();
        // Touch every byte so the sanitizer checks the span.
        unsigned sum = 0;
        for (uint8_t b : *rows) sum += b;
        (void)sum;
        (void)glyph;
    }
    (void)font->glyph_for(0x2588);
    (void)font->glyph_for(0x110000);
    return 0;
}
