#include "screens/flashcard/answer_boxes.h"

#include <array>
#include <span>

#include "frame/pointer_shapes.h"
#include "music/note_names.h"
#include "screens/flashcard/narrow_letters.h"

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

// The top row of the box letters, and where the flat cell's "B" stands.
constexpr int kLabelTop = 8;
constexpr int kFlatCellLabelLeft = 18;
constexpr int kFlatCellLabelTop = 13;

// The letter cell's label: the box's name in the player's system, in the
// program's letters where one letter fits, else in the narrow letters
// centred in the cell (x = left + 1 .. left + 13).
void draw_box_label(Display& d, int i, NameSystem names) {
    const std::string_view letter = kAnswerLetters.substr(size_t(i - 1), 1);
    const std::string label = note_name(names, letter, " ");
    if (label.size() == 1) {
        d.set_colours(kGlyphColour, 0);
        d.set_text_cursor(2, 4 * i - 2);
        d.print_text(label);
        return;
    }
    const int left = answer_box_left(i);
    draw_narrow_text(d, left + 1 + (13 - narrow_text_width(label)) / 2, kLabelTop, label,
                     kGlyphColour);
}

void draw_answer_box(Display& d, int i, NameSystem names) {
    const float left = float(answer_box_left(i));
    d.draw_box({left, 3}, {left + 25, 21}, kBoxLineColour);
    draw_strokes(d, kCellDividers, left, kBoxLineColour);
    draw_strokes(d, kSharpGlyph, left, kGlyphColour);
    // German names B flat "B": the flat cell of the box that reads H says so.
    const std::string flat_name = note_name(names, kAnswerLetters.substr(size_t(i - 1), 1), "b");
    if (names == NameSystem::german && flat_name == "B") {
        draw_narrow_text(d, answer_box_left(i) + kFlatCellLabelLeft, kFlatCellLabelTop, flat_name,
                         kGlyphColour);
    } else {
        draw_strokes(d, kFlatGlyph, left, kGlyphColour);
    }
    draw_box_label(d, i, names);
}

int play_outline_colour(bool play_mode_on) { return play_mode_on ? kPlayOnColour : kBoxLineColour; }

}  // namespace

void draw_practice_frame(Display& d, int ink) {
    const int paper = 15 - ink;
    for (const Box& b : kPageFrame) d.fill_box(b.from, b.to, paper);
}

void draw_answer_boxes(Display& d, bool play_mode_on, NameSystem names) {
    for (int i = 1; i <= 7; ++i) draw_answer_box(d, i, names);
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
