/*
 * Decodes the PNG embedded in the program with libpng's simplified read calls and packs every
 * pixel into one 32-bit word.
 */
#include "window/sdl_icon.h"

#include <png.h>

#include <cstring>

// Generated at build time from the icon's PNG file.
extern const unsigned char kProgramIconPng[];
extern const unsigned long kProgramIconPngSize;

namespace vmf {

bool program_icon(std::vector<uint32_t>& argb, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, kProgramIconPng, kProgramIconPngSize))
        return false;
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in a little-endian word
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // Nothing is stored for the caller until decoding has succeeded, so a failure leaves all three
    // outputs as they were.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    argb.resize(size_t(width) * height);
    for (size_t i = 0; i < argb.size(); ++i) {
        const unsigned char* p = &bytes[i * 4];
        // The bytes of a pixel come as B, G, R, A: 10 20 30 FF (hex) gives 0xFF302010.
        argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    return true;
}

}  // namespace vmf
