/*
 * Copies the display into a plain Picture of colour numbers and palette, and writes such a picture
 * out as a palette PNG. The two steps share nothing but the Picture, so a captured one no longer
 * depends on the display. Writing goes to a temporary file first, which takes the final name only
 * once encoding, flushing and closing have all succeeded; on failure it is removed and the caller
 * gets one line in error.
 */
#include "host/picture.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "display/display.h"
#include "host/shown_text.h"

namespace vmf {

namespace {

struct PngFailure {
    char message[256] = "";
};

// libpng requires that an error handler never returns, so this keeps the message, cut to 255
// characters, and jumps back to the setjmp in encode.
void on_png_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// Only plain data lives in this frame, so the long jump out of libpng is safe.
bool encode(std::FILE* file, const Picture& picture, PngFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
    if (!png) {
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // A libpng error in any later call comes back here with a nonzero value. When info is null,
    // setjmp is not reached and only the write struct is freed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (!failure.message[0]) std::snprintf(failure.message, sizeof failure.message, "libpng");
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    // A PNG palette holds at most 256 entries, so further colours are dropped.
    int count = static_cast<int>(std::min<size_t>(picture.palette.size(), 256));
    for (int i = 0; i < count; ++i) {
        colours[i].red = picture.palette[i][0];
        colours[i].green = picture.palette[i][1];
        colours[i].blue = picture.palette[i][2];
    }
    png_set_PLTE(png, info, colours, count);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, picture.pixels.data() + static_cast<size_t>(y) * picture.width);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Picture capture_picture(const Display& display) {
    Picture picture;
    picture.width = display.width();
    picture.height = display.height();
    auto pixels = display.pixels();
    picture.pixels.assign(pixels.begin(), pixels.end());
    // Guarantees width * height bytes, zero-filled if the display gave fewer, because encode reads
    // whole rows without checking.
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    int count = display.colour_count();
    picture.palette.resize(count);
    for (int i = 0; i < count; ++i) {
        const Rgb6& c = display.palette()[i];
        picture.palette[i] = {expand6(c.r), expand6(c.g), expand6(c.b)};
    }
    return picture;
}

bool write_png(const Picture& picture, const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    fs::path final_path(path);
    fs::path temporary = final_path;
    // Stays in the target's folder so the rename never crosses file systems: "out.png" in process
    // 42 becomes ".out.png.partial-42".
    temporary.replace_filename("." + final_path.filename().string() + ".partial-" +
                               std::to_string(::getpid()));
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot write " + shown(path) + ": " + std::strerror(errno);
        return false;
    }
    PngFailure failure;
    bool encoded = encode(file, picture, failure);
    bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    // Saved before fclose and the clean-up, which may change errno.
    int saved_errno = errno;
    bool closed = std::fclose(file) == 0;
    if (!encoded || !flushed || !closed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        error = "cannot write " + shown(path) + ": " +
                (encoded ? std::strerror(saved_errno) : std::string(failure.message));
        return false;
    }
    std::error_code ec;
    // Replaces an existing file in one step, so a reader finds the old picture or the finished new
    // one.
    fs::rename(temporary, final_path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        error = "cannot write " + shown(path) + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace vmf
