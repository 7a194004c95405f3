#include "screens/flashcard/answer_boxes.h"

#include <array>
#include <span>

#include "frame/pointer_shapes.h"

namespace vmf {

namespace {

struct Box {
    Point from;
    Point to;
};

// The paper; what these leave black are the two panels. Boxes reaching x = 320
// are clipped at the right edge.
constexpr std::array<Box, 7> kPageFrame{{
    {{224, 0}, {320, 24}},
    {{0, 23}, {320, 178}},
    {{122, 176}, {320, 196}},
    {{0, 196}, {320, 199}},
    {{0, 175}, {3, 199}},
    {{0, 0}, {226, 1}},
    {{0, 0}, {3, 25}},
}};

// Offsets from a box's top-left corner (left, 0).
struct Stroke {
    Point from;
    Point to;
};

// The box outline's two dividers: letter cell | accidental cells, sharp / flat.
constexpr std::array<Stroke, 2> kCellDividers{{
    {{14, 3}, {14, 21}},
    {{14, 12}, {25, 12}},
}};

constexpr std::array<Stroke, 4> kSharpGlyph{{
    {{18, 5}, {18, 10}},
    {{21, 5}, {21, 10}},
    {{17, 6}, {22, 6}},
    {{17, 9}, {22, 9}},
}};

constexpr std::array<Stroke, 3> kFlatGlyph{{
    {{18, 14}, {18, 19}},
    {{18, 19}, {20, 17}},
    {{20, 17}, {18, 15}},
}};

constexpr int kBoxLineColour = 11;
constexpr int kGlyphColour = 15;
constexpr int kLabelColour = 12;
constexpr int kPlayOnColour = 14;

struct CommandBox {
    PixelRect outline;
    std::string_view label;
    int label_column;
};

constexpr int kCommandRow = 24;
constexpr std::array<CommandBox, 3> kCommandBoxes{{
    {kExitBox, "EXIT", 2},
    {kHintBox, "HINT", 7},
    {kPlayBox, "PLAY", 12},
}};

Point corner1(const PixelRect& r) { return {float(r.x1), float(r.y1)}; }
Point corner2(const PixelRect& r) { return {float(r.x2), float(r.y2)}; }

void draw_strokes(Display& d, std::span<const Stroke> strokes, float left, int colour) {
    for (const Stroke& s : strokes) {
        d.draw_line({left + s.from.x, s.from.y}, {left + s.to.x, s.to.y}, colour);
    }
}

void draw_answer_box(Display& d, int i) {
    const float left = float(answer_box_left(i));
    d.draw_box({left, 3}, {left + 25, 21}, kBoxLineColour);
    draw_strokes(d, kCellDividers, left, kBoxLineColour);
    draw_strokes(d, kSharpGlyph, left, kGlyphColour);
    draw_strokes(d, kFlatGlyph, left, kGlyphColour);
    d.set_colours(kGlyphColour, 0);
    d.set_text_cursor(2, 4 * i - 2);
    d.print_text(kAnswerLetters.substr(size_t(i - 1), 1));
}

int play_outline_colour(bool play_mode_on) { return play_mode_on ? kPlayOnColour : kBoxLineColour; }

}  // namespace

void draw_practice_frame(Display& d, int ink) {
    const int paper = 15 - ink;
    for (const Box& b : kPageFrame) d.fill_box(b.from, b.to, paper);
}

void draw_answer_boxes(Display& d, bool play_mode_on) {
    for (int i = 1; i <= 7; ++i) draw_answer_box(d, i);
    d.set_colours(kLabelColour, 0);
    for (const CommandBox& box : kCommandBoxes) {
        const bool play = box.label == "PLAY";
        d.draw_box(corner1(box.outline), corner2(box.outline),
                   play ? play_outline_colour(play_mode_on) : kBoxLineColour);
        d.set_text_cursor(kCommandRow, box.label_column);
        d.print_text(box.label);
    }
    d.set_colours(15, 0);  // the hint's label is printed in it
}

void draw_play_box(Program& p) {
    p.dev.mouse_hide();
    p.display.draw_box(corner1(kPlayBox), corner2(kPlayBox),
                       play_outline_colour(p.state.play_mode_on));
    set_standard_pointer(p);
    p.dev.mouse_show();
    p.dev.pause_units(1, p.state.delay_unit);
}

}  // namespace vmf
