#include "frame/pointer_shapes.h"

#include <gtest/gtest.h>

#include "support/headless.h"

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

// A shape is traced only where a mouse driver answered: the resets of the
// start-up and the opening screen (the driver's own arrow), a card's arrow,
// PLAY's letter, and the opening screen again; with no mouse, none of them.
TEST(PointerShapes, TracedOnlyWhenAMouseDriverAnswered) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> shapes;
    };
    const Case cases[] = {
        {{}, {"standard", "standard", "arrow", "play", "standard"}},
        {{"--no-mouse"}, {}},
    };
    // Enter starts practice; a left click on PLAY (which nothing answers
    // without a mouse); Esc goes back to the opening screen.
    const char* script =
        "wait 0.5\nkey Enter\nwait 0.5\nclick left 200 185\nwait 0.3\n"
        "key Esc\nwait 0.5\nquit";
    for (const Case& c : cases) {
        test::HeadlessRun run = test::run_headless(script, c.args);
        ASSERT_EQ(run.exit_status, 0) << run.errors;
        std::vector<std::string> shapes;
        for (const auto& e : run.events("pointer")) shapes.push_back(e["shape"]);
        EXPECT_EQ(shapes, c.shapes) << (c.args.empty() ? "a mouse" : "no mouse");
    }
}

}  // namespace
}  // namespace vmf
