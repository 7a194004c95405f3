// Build tool: cuts the program's icon out of one of its own shots. The shot is
// a logical picture (an indexed PNG); a rectangle of it is enlarged by whole
// factors, each picture pixel becoming a block, and centred on a square,
// transparent canvas.
//
//   make_icon SHOT.png X Y WIDTH HEIGHT SCALE_X SCALE_Y SIZE ICON.png
//
// SCALE_Y / SCALE_X = 6 / 5 gives the picture's 4:3 shape back for the
// 320 x 200 screens, whose pixels are taller than wide.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Rgba {
    png_byte r = 0, g = 0, b = 0, a = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "make_icon: %s\n", why.c_str());
    std::exit(1);
}

Image read_png(const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) fail(std::string(path) + ": " + image.message);
    image.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
        fail(std::string(path) + ": " + image.message);
    return out;
}

void write_png(const char* path, const Image& img) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width);
    image.height = static_cast<png_uint_32>(img.height);
    image.format = PNG_FORMAT_RGBA;
    const std::string temporary = std::string(path) + ".part";
    if (!png_image_write_to_file(&image, temporary.c_str(), 0, img.pixels.data(), 0, nullptr)) {
        std::remove(temporary.c_str());
        fail(std::string(path) + ": " + image.message);
    }
    if (std::rename(temporary.c_str(), path) != 0) fail(std::string("cannot write ") + path);
}

int number(const char* text, int least) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < least || v > 4096) fail(std::string("not a fitting number: ") + text);
    return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 10) {
        std::fprintf(stderr,
                     "usage: make_icon SHOT.png X Y WIDTH HEIGHT SCALE_X SCALE_Y SIZE ICON.png\n");
        return 2;
    }
    const Image shot = read_png(argv[1]);
    const int x0 = number(argv[2], 0), y0 = number(argv[3], 0);
    const int w = number(argv[4], 1), h = number(argv[5], 1);
    const int sx = number(argv[6], 1), sy = number(argv[7], 1);
    const int size = number(argv[8], 1);
    if (x0 + w > shot.width || y0 + h > shot.height) fail("the rectangle leaves the shot");
    if (w * sx > size || h * sy > size) fail("the enlarged rectangle does not fit the icon");

    Image icon;
    icon.width = icon.height = size;
    icon.pixels.assign(static_cast<size_t>(size) * size, Rgba{});  // transparent
    const int left = (size - w * sx) / 2, top = (size - h * sy) / 2;
    for (int y = 0; y < h * sy; ++y) {
        for (int x = 0; x < w * sx; ++x) {
            Rgba p = shot.pixels[static_cast<size_t>(y0 + y / sy) * shot.width + x0 + x / sx];
            p.a = 255;
            icon.pixels[static_cast<size_t>(top + y) * size + left + x] = p;
        }
    }
    write_png(argv[9], icon);
    return 0;
}
