/*
 * Checks saving a rectangle of the picture and putting it back. The fixture paints a known
 * pattern, and its tests save a block and compare pixels or whole snapshots after each put. The
 * last test sets up its own Display, for a mode with colours above 15.
 */
#include <gtest/gtest.h>

#include "display/display.h"
#include "picture_probe.h"

namespace vmf {
namespace {

// A step right changes the colour by 3 and a step down by 1, modulo 16, so a block that is one
// pixel off does not match.
struct DisplayBlocks : ::testing::Test {
    Display d;
    void SetUp() override {
        d.set_display_mode(DisplayMode::low16);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) d.plot_point({float(x), float(y)}, (x * 3 + y) % 16);
        }
    }
};

TEST_F(DisplayBlocks, SaveHoldsTheRectangleRowByRow) {
    // The lower right corner comes first, yet the block starts at (5, 7): 12 - 5 + 1 = 8 wide, 9 -
    // 7 + 1 = 3 high.
    const ScreenBlock block = d.save_block({12, 9}, {5, 7});
    EXPECT_EQ(block.width, 8);
    EXPECT_EQ(block.height, 3);
    ASSERT_EQ(block.pixels.size(), 24u);
    EXPECT_EQ(block.pixels[0], d.pixel(5, 7));
    EXPECT_EQ(block.pixels[23], d.pixel(12, 9));
    EXPECT_EQ(block.pixels[8], d.pixel(5, 8));
}

TEST_F(DisplayBlocks, CopyPutReplacesThePixels) {
    const ScreenBlock block = d.save_block({0, 0}, {6, 4});
    d.put_block({100, 50}, block, PutMode::copy);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) EXPECT_EQ(d.pixel(100 + x, 50 + y), d.pixel(x, y));
    }
    EXPECT_EQ(d.pixel(107, 50), (107 * 3 + 50) % 16) << "nothing right of the block";
    EXPECT_EQ(d.pen_x(), 100);
    EXPECT_EQ(d.pen_y(), 50);
}

TEST_F(DisplayBlocks, TwoXorPutsLeaveTheScreenUnchanged) {
    const std::vector<uint8_t> before = testing::snapshot(d);
    const ScreenBlock block = d.save_block({30, 30}, {45, 40});
    // The target overlaps the source, so the second put restores the screen only if the block
    // still holds the pixels from before the first.
    d.put_block({31, 33}, block, PutMode::exclusive_or);
    EXPECT_EQ(d.pixel(31, 33), before[33 * 320 + 31] ^ block.pixels[0]);
    EXPECT_NE(testing::snapshot(d), before);
    d.put_block({31, 33}, block, PutMode::exclusive_or);
    EXPECT_EQ(testing::snapshot(d), before);
}

TEST_F(DisplayBlocks, XorOfABlockOnItselfClearsIt) {
    const ScreenBlock block = d.save_block({1, 1}, {7, 5});
    d.put_block({1, 1}, block, PutMode::exclusive_or);
    for (int y = 1; y <= 5; ++y) {
        for (int x = 1; x <= 7; ++x) EXPECT_EQ(d.pixel(x, y), 0);
    }
}

TEST(DisplayBlocks256, KeepsColoursAbove15) {
    Display d;
    d.set_display_mode(DisplayMode::low256);
    d.fill_box({0, 0}, {3, 3}, 200);
    const ScreenBlock block = d.save_block({0, 0}, {3, 3});
    d.put_block({10, 10}, block, PutMode::copy);
    EXPECT_EQ(d.pixel(12, 12), 200);
}

}  // namespace
}  // namespace vmf
