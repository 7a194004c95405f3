// Turtle strings: any text, in any mode, from any pen position, draws inside
// the screen or not at all.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "display/display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static vmf::Display display;
    constexpr vmf::DisplayMode kModes[] = {vmf::DisplayMode::low16, vmf::DisplayMode::high16,
                                           vmf::DisplayMode::low256};
    display.set_display_mode(kModes[data[0] % 3]);
    display.set_colours(data[1]);
    // The first pen position may lie off the screen.
    display.plot_point(vmf::Point{static_cast<float>(int8_t(data[2])) * 4,
                                  static_cast<float>(int8_t(data[2] ^ 0x5A)) * 3});
    const std::string_view turtle(reinterpret_cast<const char*>(data + 3), size - 3);
    display.run_turtle_string(turtle);
    if (display.pixels().size() != static_cast<size_t>(display.width() * display.height())) {
        __builtin_trap();
    }
    return 0;
}
