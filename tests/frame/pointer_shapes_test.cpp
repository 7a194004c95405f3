#include "frame/pointer_shapes.h"

#include <gtest/gtest.h>

namespace vmf {
namespace {

uint8_t byte_at(const std::string& block, int one_based) {
    return static_cast<uint8_t>(block[one_based - 1]);
}

TEST(PointerShapes, MaskBlockIsScreenMaskOfOnesThenTheShape) {
    for (auto shape : {PointerShape::play_pointer, PointerShape::arrow_pointer,
                       PointerShape::low_end_pointer, PointerShape::high_end_pointer}) {
        std::string block = build_mask_block(shape);
        ASSERT_EQ(block.size(), 64u);
        for (int i = 1; i <= 32; ++i) EXPECT_EQ(byte_at(block, i), 255) << i;
    }
}

TEST(PointerShapes, RowsBecomeLowByteFirstWords) {
    struct Case {
        PointerShape shape;
        int row;  // 1-based
        uint8_t low, high;
    };
    const Case cases[] = {
        {PointerShape::arrow_pointer, 1, 0, 128},       // "1000000000000000"
        {PointerShape::high_end_pointer, 8, 254, 255},  // "1111111111111110"
        {PointerShape::low_end_pointer, 1, 0, 4},       // "0000010000000000"
        {PointerShape::low_end_pointer, 9, 255, 127},   // "0111111111111111"
        {PointerShape::play_pointer, 1, 0xF0, 0x0F},    // "0000111111110000"
    };
    for (const Case& c : cases) {
        std::string block = build_mask_block(c.shape);
        EXPECT_EQ(byte_at(block, 31 + 2 * c.row), c.low) << pointer_shape_name(c.shape) << c.row;
        EXPECT_EQ(byte_at(block, 32 + 2 * c.row), c.high) << pointer_shape_name(c.shape) << c.row;
    }
}

}  // namespace
}  // namespace vmf
