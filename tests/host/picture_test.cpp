/*
 * These tests draw on a Display, save it through capture_picture and write_png, and read the file
 * back with libpng to compare its size, palette and pixels. The reader asks for no conversions, so
 * the checks see the colour numbers as stored. The last test makes the write fail and looks at
 * what is left in the folder.
 */
#include "host/picture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "display/display.h"
#include "support/headless.h"

namespace vmf {
namespace {

// What a PNG file holds, read back with libpng as it stands (no conversions).
struct PngFile {
    // Stays false until the whole file has been read, so a missing or broken file is told apart
    // from an empty picture.
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    int bit_depth = 0, colour_type = 0;
    std::vector<std::array<uint8_t, 3>> palette;
    std::vector<uint8_t> pixels;
};

PngFile read_png(const std::string& path) {
    PngFile out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a value other than zero. The
    // normal ending is then skipped, so its structures and the file must be released here as well.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        out.ok = false;
        return out;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_get_IHDR(png, info, &out.width, &out.height, &out.bit_depth, &out.colour_type, nullptr,
                 nullptr, nullptr);
    png_colorp colours = nullptr;
    int count = 0;
    // Returns zero when the file has no palette, which leaves ours empty.
    if (png_get_PLTE(png, info, &colours, &count)) {
        for (int i = 0; i < count; ++i)
            out.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    }
    // Room for one byte a pixel, as an 8 bit indexed picture has. A format with more bytes a pixel
    // would need longer rows.
    out.pixels.resize(size_t(out.width) * out.height);
    for (png_uint_32 y = 0; y < out.height; ++y)
        png_read_row(png, &out.pixels[y * out.width], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    out.ok = true;
    return out;
}

// Each test writes into a temporary folder of its own, which is removed with everything in it.
struct PictureFile : ::testing::Test {
    void SetUp() override { dir = test::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(PictureFile, A16ColourPictureIsAnIndexedPngWithTheStandardPalette) {
    Display display;
    display.set_display_mode(DisplayMode::low16);
    display.plot_point({0, 0}, 4);
    // Opposite corners are marked with different colours, so a picture that is flipped or cut
    // short would fail the pixel checks below.
    display.plot_point({319, 199}, 15);
    std::string path = dir + "/card.png";
    std::string error;
    ASSERT_TRUE(write_png(capture_picture(display), path, error)) << error;

    PngFile png = read_png(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.bit_depth, 8);
    EXPECT_EQ(png.width, 320u);
    EXPECT_EQ(png.height, 200u);
    ASSERT_EQ(png.palette.size(), 16u);
    EXPECT_EQ(png.palette[0], (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(png.palette[4], (std::array<uint8_t, 3>{0xAA, 0, 0}));
    EXPECT_EQ(png.palette[6], (std::array<uint8_t, 3>{0xAA, 0x55, 0}));
    EXPECT_EQ(png.palette[9], (std::array<uint8_t, 3>{0x55, 0x55, 0xFF}));
    EXPECT_EQ(png.palette[15], (std::array<uint8_t, 3>{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(png.pixels[0], 4) << "each pixel is its colour number";
    EXPECT_EQ(png.pixels[320 * 200 - 1], 15);
    EXPECT_EQ(png.pixels[1], 0);
}

TEST_F(PictureFile, TheHighModeIs640By350) {
    Display display;
    display.set_display_mode(DisplayMode::high16);
    std::string error;
    ASSERT_TRUE(write_png(capture_picture(display), dir + "/opening.png", error)) << error;
    PngFile png = read_png(dir + "/opening.png");
    EXPECT_EQ(png.width, 640u);
    EXPECT_EQ(png.height, 350u);
    EXPECT_EQ(png.palette.size(), 16u);
}

TEST_F(PictureFile, The256ColourModeKeepsAll256EntriesExpandedFrom6Bits) {
    Display display;
    display.set_display_mode(DisplayMode::low256);
    std::array<int32_t, 256> values;
    values.fill(-1);
    // Red is in the low byte, green in the next and blue in the third, each from 0 to 63.
    values[200] = 63 | (32 << 8) | (1 << 16);  // red 63, green 32, blue 1
    display.set_palette(values);
    display.plot_point({10, 10}, 200);
    std::string error;
    ASSERT_TRUE(write_png(capture_picture(display), dir + "/saver.png", error)) << error;
    PngFile png = read_png(dir + "/saver.png");
    ASSERT_EQ(png.palette.size(), 256u);
    // The 6 bit values are stretched to the full 8 bit range: 63 becomes 255 and 32 becomes 130,
    // where multiplying by four would stop at 252 and 128.
    EXPECT_EQ(png.palette[200], (std::array<uint8_t, 3>{255, 130, 4}));
    // Pixels are stored row by row, so (10, 10) in a picture 320 wide is element 3210.
    EXPECT_EQ(png.pixels[10 * 320 + 10], 200);
}

TEST_F(PictureFile, AFailedWriteLeavesNoFileBehind) {
    Display display;
    std::filesystem::create_directory(dir + "/taken.png");  // a folder where the file should go
    std::string error;
    EXPECT_FALSE(write_png(capture_picture(display), dir + "/taken.png", error));
    EXPECT_NE(error.find("taken.png"), std::string::npos) << error;
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    // The one entry is the folder made above, which the failed write must leave in place.
    EXPECT_EQ(entries, 1) << "no temporary file is left";
    // Here the parent folder does not exist, so the write fails for another reason.
    EXPECT_FALSE(write_png(capture_picture(display), dir + "/missing/x.png", error));
}

}  // namespace
}  // namespace vmf
