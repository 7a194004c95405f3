#include "screens/flashcard/reveal.h"

#include <array>

#include "music/note_names.h"

namespace vmf {

namespace {

struct FilledBox {
    Point from;
    Point to;
    int colour;
};

// The note panel, then the key panel: a light cyan frame round a black inside.
constexpr std::array<FilledBox, 4> kPanels{{
    {{127, 176}, {175, 198}, 11},
    {{129, 178}, {173, 196}, 0},
    {{177, 176}, {225, 198}, 11},
    {{179, 178}, {223, 196}, 0},
}};

constexpr int kAnswerRow = 24;
constexpr int kNoteColumn = 19;
constexpr int kKeyColumn = 25;
constexpr int kFlatTop = 8 * (kAnswerRow - 1);  // 184

// Left edge of a text column's cell.
constexpr int cell_left(int column) { return 8 * (column - 1); }

// A name printed at a column; a closing "b" (fixed Do's flats) drawn as a flat.
void print_name(Display& d, int column, const std::string& name, int ink) {
    d.set_text_cursor(kAnswerRow, column);
    d.print_text(name);
    if (name.size() > 1 && name.back() == 'b')
        draw_text_flat(d, cell_left(column + int(name.size()) - 1), ink);
}

// The note and the key in the player's own names. The note panel holds four
// cells (columns 18 to 21): a name of four ("Sol#") starts one column early.
void print_named_answer(Program& p) {
    const SessionState& s = p.state;
    Display& d = p.display;
    const std::string note = note_name(p.names, s.card_letter, s.card_accidental);
    print_name(d, note.size() > 3 ? kNoteColumn - 1 : kNoteColumn, note, s.ink_colour);
    print_name(d, kKeyColumn, key_name(p.names, s.key_name), s.ink_colour);
}

}  // namespace

void reveal_answer(Program& p) {
    const SessionState& s = p.state;
    Display& d = p.display;
    p.dev.mouse_hide();
    for (const FilledBox& b : kPanels) d.fill_box(b.from, b.to, b.colour);
    d.set_colours(15, 0);
    d.set_text_cursor(22, 18);
    d.print_text("NOTE");
    d.set_text_cursor(22, 25);
    d.print_text("KEY");
    d.set_colours(14, 0);
    if (p.names != NameSystem::letters) {
        print_named_answer(p);
        return;
    }
    d.set_text_cursor(kAnswerRow, kNoteColumn);
    d.print_text(s.card_letter + s.card_accidental);
    if (s.card_accidental == "b") draw_text_flat(d, cell_left(kNoteColumn + 1), s.ink_colour);
    d.set_text_cursor(kAnswerRow, kKeyColumn);
    d.print_text(s.key_name);
    // Two flats or more: the name's second character is the "b" of Bb to Cb.
    if (s.card_flats > 1) draw_text_flat(d, cell_left(kKeyColumn + 1), s.ink_colour);
}

void draw_text_flat(Display& d, int x0_pixels, int ink) {
    const float x0 = float(x0_pixels);
    const float y0 = float(kFlatTop);
    const int text = d.foreground();
    d.fill_box({x0, y0}, {x0 + 1, y0 + 8}, ink);
    d.draw_line({x0 + 2, y0}, {x0 + 2, y0 + 8}, text);
    d.draw_line({x0 + 2, y0 + 8}, {x0 + 5, y0 + 5}, text);
}

}  // namespace vmf
