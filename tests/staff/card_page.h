// A white flashcard page on a quiet program, the drawing of a whole card as
// the card flow orders it, and PNG shots of the page for looking at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "music/quiet_program.h"

namespace vmf::testing {

struct CardSpec {
    int clef = treble_clef;
    int step = 9;
    int kind = c_key;
    int count = 0;  // sharps or flats
    int note_value = 0;
    int dot_roll = 0;
};

class CardPage {
public:
    CardPage();
    Program& program() { return q.p; }
    Display& display() { return q.p.display; }
    SessionState& state() { return q.p.state; }

    // Paints the whole screen in the page colour, 15 - ink.
    void clear_page();
    // Sets the card's fields (note_head_y included) without drawing.
    void set_card(const CardSpec& card);
    // Page, staff, clef, note and key signature, in the card flow's order.
    void draw_card_marks(const CardSpec& card);
    // The marks and the second staff.
    void draw_card(const CardSpec& card);
    // A copy of the picture, row by row.
    std::vector<uint8_t> pixels() const;
    // Every pixel that differs between two pictures lies inside the box.
    static bool changes_inside(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0,
                               int y0, int x1, int y1);

    int pixel(int x, int y) const { return q.p.display.pixel(x, y); }
    bool ink_at(int x, int y) const { return pixel(x, y) == q.p.state.ink_colour; }

    QuietProgram q;
};

// Writes the display as an indexed PNG, each pixel `scale` times across and
// down; false when the file cannot be written.
bool write_shot(const Display& display, const std::string& path, int scale = 1);

}  // namespace vmf::testing
