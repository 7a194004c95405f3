/*
 * Turns rows of '0' and '1' text into the 64-byte mask blocks the mouse driver takes, and sets
 * them as the pointer. It also works the other way, naming a pointer from its mask bits so that
 * the trace reports the shape in the overlay. Both directions go through build_mask_block, so a
 * changed row in the table stays recognisable.
 */
#include "frame/pointer_shapes.h"

#include <array>
#include <string_view>

namespace vmf {

namespace {

// Four shapes of sixteen rows each, in this order: play, arrow, low end, high end.
// clang-format off
constexpr std::array<std::string_view, 64> kShapeRows = {
    // play_pointer
    "0000111111110000", "0011100000011100", "0110000000000110", "1100000000000011",
    "1100000000000110", "1111100000011100", "1100111111110000", "1100000000000000",
    "1100000000000000", "1100000000000000", "1100000000000000", "1100000000000000",
    "1100000000000000", "1100000000000000", "1100000000000000", "1100000000000000",
    // arrow_pointer
    "1000000000000000", "0110000000000000", "0111100000000000", "0011111000000000",
    "0011111110000000", "0001111000000000", "0001111100000000", "0000101110000000",
    "0000100111000000", "0000000011100000", "0000000001100000", "0000000000000000",
    "0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
    // low_end_pointer
    "0000010000000000", "0000010000000000", "0000010000000000", "0000010000000000",
    "0000010000000000", "0000010000000000", "0000010000010000", "0000010000001100",
    "0111111111111111", "0000010000001100", "0000010000010000", "0000010000000000",
    "0000010000000000", "0000010000000000", "0000010000000000", "0000010000000000",
    // high_end_pointer
    "0000000000100000", "0000000000100000", "0000000000100000", "0000000000100000",
    "0000000000100000", "0000100000100000", "0011000000100000", "1111111111111110",
    "0011000000100000", "0000100000100000", "0000000000100000", "0000000000100000",
    "0000000000100000", "0000000000100000", "0000000000100000", "0000000000100000",
};
// clang-format on

}  // namespace

const char* pointer_shape_name(PointerShape shape) {
    switch (shape) {
        case PointerShape::play_pointer: return "play";
        case PointerShape::arrow_pointer: return "arrow";
        case PointerShape::low_end_pointer: return "low_end";
        case PointerShape::high_end_pointer: return "high_end";
    }
    // A value that matches no case gets the arrow's name.
    return "arrow";
}

std::string build_mask_block(PointerShape shape) {
    // The first 32 bytes, the screen mask, stay all ones; the loop overwrites only the pointer
    // mask behind them.
    std::string block(64, static_cast<char>(255));
    // The enum value selects the sixteen rows, so the table must keep the enum's order: value 2
    // starts at row 32.
    size_t first = static_cast<size_t>(shape) * 16;
    for (int j = 1; j <= 16; ++j) {
        std::string_view row = kShapeRows[first + j - 1];
        int32_t v = 0;
        for (int c = 0; c < 16; ++c) {
            // The leftmost character is the highest bit, so "0011100000011100" becomes 0x381C.
            if (row[c] == '1') v += 1 << (15 - c);
        }
        // Brings the value into signed 16-bit range; the cast below restores the same bits: 49152
        // becomes -16384, then 0xC000.
        if (v > 32767) v -= 65536;
        uint16_t word = static_cast<uint16_t>(v);
        // Low byte first, as mouse_set_shape reads its words: for j = 2, 0x1C goes to index 34 and
        // 0x38 to index 35.
        block[31 + 2 * j - 1] = static_cast<char>(word & 0xFF);  // byte 31 + 2j (1-based)
        block[32 + 2 * j - 1] = static_cast<char>(word >> 8);
    }
    return block;
}

// Compares the pointer mask only, so the screen mask and hot spot do not affect the name. The
// driver's own arrow is tried first, then the four shapes, and a mask that matches none gives
// "other".
const char* drawn_shape_name(const PointerOverlay& pointer) {
    if (pointer.pointer_mask == standard_arrow_overlay().pointer_mask) return "standard";
    for (PointerShape shape : {PointerShape::play_pointer, PointerShape::arrow_pointer,
                               PointerShape::low_end_pointer, PointerShape::high_end_pointer}) {
        const std::string block = build_mask_block(shape);
        bool same = true;
        for (size_t row = 0; row < 16 && same; ++row) {
            // Without the cast, a byte such as 0xC0 could be sign-extended where char is signed
            // and spoil the comparison.
            const auto low = static_cast<uint8_t>(block[32 + 2 * row]);
            const auto high = static_cast<uint8_t>(block[33 + 2 * row]);
            same = pointer.pointer_mask[row] == (low | high << 8);
        }
        if (same) return pointer_shape_name(shape);
    }
    return "other";
}

void trace_shot(Trace& trace, const std::string& name, const PointerOverlay& pointer) {
    trace.emit("shot", {{"name", name},
                        {"pointer",
                         {{"visible", pointer.visible},
                          {"x", pointer.x},
                          {"y", pointer.y},
                          {"shape", drawn_shape_name(pointer)}}}});
}

void set_pointer_shape(Program& p, PointerShape shape) {
    // The hot spot is the mask's top left corner for every shape. With no mouse present this call
    // changes nothing.
    p.dev.mouse_set_shape(0, 0, build_mask_block(shape));
    // Mended: without a mouse driver no shape is set, and none is traced.
    if (p.dev.mouse_present()) p.trace.emit("pointer", {{"shape", pointer_shape_name(shape)}});
}

void set_standard_pointer(Program& p) {
    set_pointer_shape(
        p, p.state.play_mode_on ? PointerShape::play_pointer : PointerShape::arrow_pointer);
}

}  // namespace vmf
