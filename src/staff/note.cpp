#include "staff/note.h"

#include <array>

#include "staff/drawing_steps.h"

namespace vmf {

namespace {

using namespace steps;

// Flags, relative to the note head's centre; all arcs at the default aspect.
constexpr DrawingStep kFlagStemUp[] = {
    line({14, -55}, {29, -40}),       arc({-10, -20}, 45, 0, 0.7f),
    arc({-10, -20}, 45, 5.8f, 6.28f), arc({70, -70}, 55, 3.14f, 3.75f),
    fill({{15, -58}, {15, -62}}),     points({{20, -50}}),
};

constexpr DrawingStep kFlagStemDown[] = {
    line({-14, 55}, {-2, 41}),       arc({-39, 20}, 45, 5.58f, 6.28f), arc({-39, 20}, 45, 0, 0.48f),
    arc({41, 70}, 55, 2.53f, 3.14f), fill({{-13, 59}, {-14, 62}}),     line({-13, 55}, {-10, 51}),
};

// One of the two smaller flags of a sixteenth note, relative to the head's
// centre moved d pixels down the stem.
constexpr DrawingStep kDoubleFlagStemUp[] = {
    arc({14, -42}, 23, 0, 1.57f),
    arc({14, -42}, 23, 5.78f, 6.28f),
    arc({9, -41}, 29, 0.2f, 1.35f),
    arc({25, -73}, 12, 3.6f, 4.28f),
    fill({{15, -63}}),
    line({14, -66}, {32, -56}),
    line({15, -66}, {24, -61}),
};

constexpr DrawingStep kDoubleFlagStemDown[] = {
    arc({-14, 22}, 23, 4.71f, 6.28f), arc({-14, 22}, 23, 0, 0.5f), arc({-19, 21}, 29, 4.9f, 6.06f),
    arc({-4, 53}, 12, 2, 2.8f),       fill({{-13, 43}}),           line({-14, 46}, {4, 36}),
};

constexpr std::array<float, 2> kDoubleFlagSpacing{0, 20};

// Rows of a note's ledger lines relative to its head, by step; steps 4 to 14
// have none. Below the staff the rows follow the head, so steps 17 and 18 put
// them one pixel higher than steps 15 and 16.
struct LedgerRows {
    int count;
    std::array<float, 2> dy;
};

constexpr std::array<LedgerRows, 19> kLedgerRows{{
    {2, {10, 30}},  // 0
    {2, {0, 20}},   // 1
    {1, {10, 0}},   // 2
    {1, {0, 0}},    // 3
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},               // 4 to 14
    {1, {0, 0}},      // 15
    {1, {-10, 0}},    // 16
    {2, {0, -20}},    // 17
    {2, {-10, -30}},  // 18
}};

bool on_line(int step) { return step % 2 != 0; }

}  // namespace

void draw_note(Display& d, const NoteLook& note, int ink) {
    draw_note_head(d, note, ink);
    switch (note.value) {
        case half_note: draw_stem(d, note, ink); break;
        case quarter_note:
            draw_stem(d, note, ink);
            fill_note_head(d, note, ink);
            break;
        case eighth_note:
            draw_stem(d, note, ink);
            fill_note_head(d, note, ink);
            draw_flag(d, note, ink);
            break;
        case sixteenth_note:
            draw_stem(d, note, ink);
            fill_note_head(d, note, ink);
            draw_double_flag(d, note, ink);
            break;
        default: break;  // whole notes: the head alone
    }
    if (note.dotted) draw_dot(d, note, ink);
    draw_ledger_lines(d, note, ink);
}

void draw_note_head(Display& d, const NoteLook& note, int ink) {
    d.draw_ellipse(note.head, 14, ink, 0.7f);
}

void draw_stem(Display& d, const NoteLook& note, int ink) {
    auto [x, y] = note.head;
    if (stem_up(note.step)) {
        d.draw_line({x + 14, y}, {x + 14, y - 70}, ink);
    } else {
        d.draw_line({x - 15, y}, {x - 15, y + 70}, ink);
    }
}

void fill_note_head(Display& d, const NoteLook& note, int ink) {
    auto [x, y] = note.head;
    // A staff line through the head splits it into halves that need a seed
    // each; ledger lines come later, so there the first seed fills it all.
    if (on_line(note.step)) {
        d.flood_fill({x, y + 2}, ink);
        d.flood_fill({x, y - 2}, ink);
    } else {
        d.flood_fill({x, y}, ink);
    }
}

void draw_flag(Display& d, const NoteLook& note, int ink) {
    if (stem_up(note.step)) {
        draw_steps(d, kFlagStemUp, ink, note.head);
    } else {
        draw_steps(d, kFlagStemDown, ink, note.head);
    }
}

void draw_double_flag(Display& d, const NoteLook& note, int ink) {
    auto [x, y] = note.head;
    std::span<const DrawingStep> flag = kDoubleFlagStemDown;
    if (stem_up(note.step)) flag = kDoubleFlagStemUp;
    for (float dy : kDoubleFlagSpacing) draw_steps(d, flag, ink, {x, y + dy});
}

void draw_dot(Display& d, const NoteLook& note, int ink) {
    auto [x, y] = note.head;
    int step = note.step;
    // A dot beside a note on a line moves into the space nearer the middle.
    float e = 0;
    if (on_line(step)) e = step < 8 ? 8.0f : -8.0f;
    Point centre{x + 24, y + e};
    d.draw_ellipse(centre, 2.5f, ink, 0.84f);
    d.flood_fill(centre, ink);
}

void draw_ledger_lines(Display& d, const NoteLook& note, int ink) {
    int step = note.step;
    if (step < 0 || step > 18) return;
    auto [x, y] = note.head;
    const LedgerRows& rows = kLedgerRows[static_cast<size_t>(step)];
    for (int i = 0; i < rows.count; ++i) {
        float v = y + rows.dy[static_cast<size_t>(i)];
        d.draw_line({x - 20, v}, {x + 20, v}, ink);
    }
}

}  // namespace vmf
