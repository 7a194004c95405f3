// A copy of the logical picture as it stands (colour numbers and the palette
// in use), and its PNG form: 8-bit indexed, one palette entry per colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vmf {

class Display;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;                  // colour numbers, row by row
    std::vector<std::array<uint8_t, 3>> palette;  // 8-bit red, green, blue per colour
    int pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        return pixels[static_cast<size_t>(y) * width + x];
    }
};

// 16 palette entries in the 16-colour modes, 256 in the 256-colour mode.
Picture capture_picture(const Display& display);

// Writes the picture to path through a temporary file beside it, so a failed
// write never leaves a half-written file under the final name. On failure
// gives false and says why in error.
bool write_png(const Picture& picture, const std::string& path, std::string& error);

}  // namespace vmf
