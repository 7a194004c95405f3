// Shared set-up for the flashcard tests: a known card on the practice screen,
// run on the script host.
#pragma once

#include <optional>
#include <string_view>

#include "frame/program.h"
#include "music/card_draw.h"
#include "music/note_rules.h"
#include "screens/flashcard/card_flow.h"
#include "staff/staff.h"
#include "support/headless.h"

namespace vmf::test {

struct CardSetup {
    int step = 15;  // middle C under the treble clef
    int clef = treble_clef;
    int kind = c_key;
    int sharps = 0;
    int flats = 0;
};

// Leaves the card fields as the card draw would for this card.
inline void choose_card(SessionState& s, const CardSetup& c) {
    s.card_step = c.step;
    s.card_clef = c.clef;
    s.card_key_kind = c.kind;
    s.card_sharps = c.sharps;
    s.card_flats = c.flats;
    card_letter_and_order(s);
    s.card_position = staff_position(c.clef, c.step);
}

// The practice screen as practice begins: 320 x 200, mouse reset and placed.
inline void enter_practice_mode(Program& p) {
    p.display.set_display_mode(DisplayMode::low16);
    p.dev.mouse_reset();
    p.dev.mouse_move_to(170, 145);
}

// Mouse units of a pixel column on the 320-pixel screens.
constexpr int mouse_x_of(int pixel_x) { return 2 * pixel_x; }

// The note head's centre in pixels for a step.
inline int head_row(int step) { return nearest(staff_y(step)); }
inline constexpr int kHeadColumn = 250;

// Where to click for each answer: the middle of a box's letter, sharp or flat
// cell, in mouse units.
constexpr int letter_cell_x(char letter) { return mouse_x_of(32 * (letter - 'A' + 1) - 27 + 7); }
constexpr int accidental_cell_x(char letter) {
    return mouse_x_of(32 * (letter - 'A' + 1) - 27 + 20);
}
inline constexpr int kLetterCellY = 15;
inline constexpr int kSharpCellY = 7;
inline constexpr int kFlatCellY = 17;

// Pixel counts of one colour in a rectangle of a picture.
inline int count_colour(const Picture& pic, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) n += pic.pixel(x, y) == colour;
    }
    return n;
}

// One known card run from its drawing to its end, on a script.
struct CardScenario {
    explicit CardScenario(std::string_view script, CardSetup card = {},
                          TestProgramOptions options = {})
        : t(script, options), card(card) {}

    // False when the script ended before the card did.
    bool run() {
        return t.run_until_closed([this](Program& p) {
            enter_practice_mode(p);
            choose_card(p.state, card);
            end = run_chosen_card(p);
        });
    }
    size_t count(std::string_view event) const { return t.trace(event).size(); }

    TestProgram t;
    CardSetup card;
    std::optional<CardEnd> end;
};

// Whether a picture shows the hint keyboard, or the answer panels.
inline bool shows_keyboard(const Picture& pic) {
    return pic.pixel(12, 136) == 1 && pic.pixel(308, 197) == 1;
}
inline bool shows_reveal(const Picture& pic) {
    return pic.pixel(127, 176) == 11 && pic.pixel(225, 198) == 11;
}

// Mouse positions of the command boxes.
inline constexpr int kCommandY = 186;
inline constexpr int kExitX = 40;
inline constexpr int kHintX = 120;
inline constexpr int kPlayX = 200;

}  // namespace vmf::test
