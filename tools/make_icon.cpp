// Build tool: cuts the program's icon out of one of its own shots. The shot is
// a logical picture (an indexed PNG); a rectangle of it is scaled by SCALE_X
// and SCALE_Y (icon pixels per picture pixel, decimals) and centred on a
// square, transparent canvas.
//
//   make_icon SHOT.png X Y WIDTH HEIGHT SCALE_X SCALE_Y SIZE ICON.png
//
// SCALE_Y / SCALE_X = 6 / 5 gives the picture's 4:3 shape back for the
// 320 x 200 screens, whose pixels are taller than wide.
//
// Every icon pixel takes one colour of the picture, never a blend, so each
// size stays sharp: whole enlargements copy the picture pixel for pixel, and
// a reduction gives each icon pixel the colour that covers most of it, with
// the rare colours (the face's eyes, mouth and outline) weighted up so that
// thin features survive at 16 pixels.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Rgba {
    png_byte r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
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
    if (!png_image_begin_read_from_file(&image, path))
        fail(std::string(path) + ": " + image.message);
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

double scale(const char* text) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (!*text || *end || !(v > 0.0 && v <= 64.0))
        fail(std::string("not a fitting scale: ") + text);
    return v;
}

// How much of the picture each colour covers, one entry a colour.
struct Coverage {
    std::vector<Rgba> colours;
    std::vector<double> amounts;

    void add(const Rgba& c, double amount) {
        for (size_t i = 0; i < colours.size(); ++i) {
            if (colours[i] == c) {
                amounts[i] += amount;
                return;
            }
        }
        colours.push_back(c);
        amounts.push_back(amount);
    }
    double of(const Rgba& c) const {
        for (size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == c) return amounts[i];
        return 0.0;
    }
};

struct Rect {
    int x, y, w, h;
};

// The picture pixels under [from, to) of one axis, with how much of each lies inside.
template <typename Visit>
void overlap(double from, double to, int first, int count, Visit visit) {
    for (int i = static_cast<int>(std::floor(from)); i < to && i < first + count; ++i) {
        const double part = std::min<double>(to, i + 1) - std::max<double>(from, i);
        if (i >= first && part > 1e-9) visit(i, part);
    }
}

Coverage cover(const Image& shot, const Rect& r, double x0, double x1, double y0, double y1) {
    Coverage c;
    overlap(y0, y1, r.y, r.h, [&](int y, double py) {
        overlap(x0, x1, r.x, r.w, [&](int x, double px) {
            c.add(shot.pixels[static_cast<size_t>(y) * shot.width + x], px * py);
        });
    });
    return c;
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
    const double sx = scale(argv[6]), sy = scale(argv[7]);
    const int size = number(argv[8], 1);
    if (x0 + w > shot.width || y0 + h > shot.height) fail("the rectangle leaves the shot");
    if (std::lround(w * sx) > size || std::lround(h * sy) > size)
        fail("the scaled rectangle does not fit the icon");

    Image icon;
    icon.width = icon.height = size;
    icon.pixels.assign(static_cast<size_t>(size) * size, Rgba{});  // transparent
    // The icon pixels a picture pixel's edges fall on, rounded, so that a whole
    // enlargement gives every picture pixel the same block.
    const int out_w = std::min(size, static_cast<int>(std::lround(w * sx)));
    const int out_h = std::min(size, static_cast<int>(std::lround(h * sy)));
    const int left = (size - out_w) / 2, top = (size - out_h) / 2;
    const Rect rect{x0, y0, w, h};
    const Coverage whole = cover(shot, rect, x0, x0 + w, y0, y0 + h);
    for (int y = 0; y < out_h; ++y) {
        for (int x = 0; x < out_w; ++x) {
            const Coverage here =
                cover(shot, rect, x0 + x / sx, x0 + (x + 1) / sx, y0 + y / sy, y0 + (y + 1) / sy);
            size_t best = 0;
            double best_score = -1.0;
            for (size_t i = 0; i < here.colours.size(); ++i) {
                const double score = here.amounts[i] / std::sqrt(whole.of(here.colours[i]));
                if (score > best_score) best_score = score, best = i;
            }
            Rgba p = here.colours[best];
            p.a = 255;
            icon.pixels[static_cast<size_t>(top + y) * size + left + x] = p;
        }
    }
    write_png(argv[9], icon);
    return 0;
}
