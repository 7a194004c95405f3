// The one place that knows pixels: display modes, palette, text cells and the
// drawing operations every screen is built from. Nothing here knows windows,
// music or screens.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vmf {

enum class DisplayMode {
    text,    // 80 x 25 characters, used only when the program ends
    low16,   // 320 x 200, 16 colours, 40 x 25 cells of 8 x 8
    high16,  // 640 x 350, 16 colours, 80 x 25 cells of 8 x 14 (or 80 x 43 of 8 x 8)
    low256,  // 320 x 200, 256 colours (screen saver)
};

// A point in pixels; real coordinates are rounded (halves to even) when used.
struct Point {
    float x = 0;
    float y = 0;
};

// Start and end angle of an arc, in radians.
struct Arc {
    float start = 0;
    float end = 0;
};

// A palette entry: red, green and blue, each 0 to 63.
struct Rgb6 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb6&) const = default;
};

// A saved rectangle of the screen.
struct ScreenBlock {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // colour numbers, row by row
};

enum class PutMode { copy, exclusive_or };

// nearest(v): round to the nearest integer, halves to the even neighbour.
int nearest(float v);

class Display {
public:
    Display();  // 640 x 350, 16 colours, 25 text rows

    // --- modes and text ---
    void set_display_mode(DisplayMode mode);
    void set_text_rows(int rows);  // 25 or 43, only in the 640 x 350 mode
    void clear_screen();
    void set_colours(int foreground, int background = 0);
    void set_text_cursor(int row, int column);
    void print_text(std::string_view text, bool line_break = false);

    // --- drawing; clipped to the screen, the pen moves as each point is taken ---
    void draw_line(Point p1, Point p2, int colour);
    void draw_line_to(Point p2, int colour);            // from the pen position
    void draw_line_by(float dx, float dy, int colour);  // from the pen, relative
    void draw_box(Point p1, Point p2, int colour);
    void fill_box(Point p1, Point p2, int colour);
    void plot_point(Point p, int colour);
    void plot_point(Point p) { plot_point(p, foreground_); }
    // Circle or ellipse; without an aspect the mode's default applies.
    void draw_ellipse(Point centre, float radius, int colour,
                      std::optional<float> aspect = std::nullopt);
    void draw_arc(Point centre, float radius, int colour, Arc arc,
                  std::optional<float> aspect = std::nullopt);
    void flood_fill(Point seed, int paint) { flood_fill(seed, paint, paint); }
    void flood_fill(Point seed, int paint, int border);
    ScreenBlock save_block(Point p1, Point p2) const;
    void put_block(Point p, const ScreenBlock& block, PutMode mode);
    // 256 values red + 256 green + 65536 blue; -1 leaves a colour unchanged.
    void set_palette(std::span<const int32_t, 256> values);
    void run_turtle_string(std::string_view turtle);

    // --- reading the picture ---
    DisplayMode mode() const { return mode_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int text_rows() const { return text_rows_; }
    int text_columns() const;
    int cell_width() const { return 8; }
    int cell_height() const;
    int colour_count() const { return mode_ == DisplayMode::low256 ? 256 : 16; }
    int foreground() const { return foreground_; }
    int pixel(int x, int y) const;  // -1 outside the screen
    std::span<const uint8_t> pixels() const { return pixels_; }
    const std::array<Rgb6, 256>& palette() const { return palette_; }
    int pen_x() const { return pen_x_; }
    int pen_y() const { return pen_y_; }
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }
    // Grows with every change of the picture; lets a host present only when needed.
    uint64_t version() const { return version_; }
    // The default aspect of the mode as a scale factor q out of 256 (213 or 187).
    int default_aspect_q() const;

private:
    void set_pixel(int x, int y, int colour);  // clipped
    void raw_line(int x1, int y1, int x2, int y2, int colour);
    void ellipse(Point centre, float radius, int colour, const Arc* arc,
                 std::optional<float> aspect);
    void reset_mode(DisplayMode mode, int rows);
    void fill_span(int y, int x1, int x2, uint8_t colour);  // clipped, x1 <= x2
    void draw_cell(int row, int column, uint8_t code);
    // A colour number as stored: reduced to the mode's range.
    uint8_t colour_value(int colour) const {
        return static_cast<uint8_t>(colour & (colour_count() - 1));
    }
    void changed() { ++version_; }

    DisplayMode mode_ = DisplayMode::high16;
    int width_ = 640;
    int height_ = 350;
    int text_rows_ = 25;
    std::vector<uint8_t> pixels_;
    std::array<Rgb6, 256> palette_{};
    int foreground_ = 15;
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    int pen_x_ = 0;
    int pen_y_ = 0;
    uint64_t version_ = 0;
};

// The standard 16-colour PC palette as 6-bit components.
const std::array<Rgb6, 16>& standard_palette();

// A 6-bit palette component as 8 bits: (v << 2) | (v >> 4).
inline uint8_t expand6(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

}  // namespace vmf
