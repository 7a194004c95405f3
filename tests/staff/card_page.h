// A white flashcard page on a bare display, the drawing of a whole card as
// the card flow orders it, and PNG shots of the page for looking at.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/display.h"
#include "staff/key_signature.h"
#include "staff/note.h"

namespace vmf::testing {

// The flashcard's ink; its page is 15 - ink.
inline constexpr int kInk = 0;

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
    Display& display() { return d; }

    // Paints the whole screen in the page colour, 15 - ink.
    void clear_page();
    // Takes the card to draw, without drawing.
    void set_card(const CardSpec& card) { card_ = card; }
    // The card's clef, key signature and note (its head at x 250, on its step's row).
    Clef clef() const { return Clef(card_.clef); }
    KeySignature key() const;
    NoteLook note() const;
    // Page, staff, clef, note and key signature, in the card flow's order.
    void draw_card_marks(const CardSpec& card);
    // The marks and the second staff.
    void draw_card(const CardSpec& card);
    // A copy of the picture, row by row.
    std::vector<uint8_t> pixels() const;
    // Every pixel that differs between two pictures lies inside the box.
    static bool changes_inside(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0,
                               int y0, int x1, int y1);

    int pixel(int x, int y) const { return d.pixel(x, y); }
    bool ink_at(int x, int y) const { return pixel(x, y) == kInk; }

    Display d;

private:
    CardSpec card_;
};

// The keyboard's black-key places, as start-up loads them.
const std::array<float, 26>& black_keys();

// Writes the display as an indexed PNG, each pixel `scale` times across and
// down; false when the file cannot be written.
bool write_shot(const Display& display, const std::string& path, int scale = 1);

}  // namespace vmf::testing
