/*
 * Paints the note range page in a fixed order on a white background, and repaints the keyboard
 * strip with its arrows after a change. The white page comes first because the title fill stops at
 * white and the note images are cut out of a white corner. The full draw leaves those images in
 * SessionState, where the drag code takes them to move a note, so it has to run before a drag.
 */
#include "screens/range/range_page.h"

#include "display/colour_numbers.h"
#include "frame/pointer_shapes.h"
#include "screens/range/range_rules.h"
#include "screens/range/small_staff.h"
#include "staff/keyboard.h"

namespace vmf {

namespace {

constexpr int kArrowColour = kLightBlue;
constexpr int kBraceColour = kRed;
constexpr int kClefSignColour = kLightRed;
constexpr int kSmallClefColour = kBlue;
constexpr float kBraceRadius = 4;
constexpr int kArrowRows[] = {136, 142, 148};

// The blue of the title box, and the insides of O, R, A, O, R.
constexpr Point kTitleFillSeeds[] = {{15, 10}, {51, 19}, {75, 27}, {83, 17}, {90, 18}, {115, 25}};

// A brace is quarter arcs and straight lines.
struct BracePiece {
    enum Kind { arc, line } kind;
    Point a;  // arc centre, or line start
    Point b;  // arc start and end angle, or line end
};

// Angles are in radians, counted anticlockwise from the right. quarter(22, 160, 3.1f, 4.71f) runs
// from the left side of its circle to the bottom and so meets the line that starts at (22, 163).
constexpr BracePiece quarter(float cx, float cy, float start, float end) {
    return {BracePiece::arc, {cx, cy}, {start, end}};
}
constexpr BracePiece line(float x1, float y1, float x2, float y2) {
    return {BracePiece::line, {x1, y1}, {x2, y2}};
}

// Under the keyboard, over the keys of positions 31 to 13.
constexpr BracePiece kBassBrace[] = {
    quarter(22, 160, 3.1f, 4.71f),   line(22, 163, 106, 163),         quarter(106, 166, 0, 1.57f),
    line(111, 168, 111, 167),        quarter(116, 166, 1.57f, 3.14f), line(116, 163, 180, 163),
    quarter(180, 160, 4.71f, 6.28f),
};
// Over the keyboard, over the keys of positions 19 to 1.
constexpr BracePiece kTrebleBrace[] = {
    quarter(130, 94, 1.57f, 3.14f), line(130, 91, 194, 91),         quarter(194, 88, 4.71f, 6.28f),
    line(199, 86, 199, 87),         quarter(204, 88, 3.14f, 4.71f), line(204, 91, 288, 91),
    quarter(288, 94, 0, 1.57f),
};

// The array reference fixes the count at seven pieces, so a table of another length does not
// compile.
void draw_brace(Display& d, const BracePiece (&pieces)[7]) {
    for (const BracePiece& piece : pieces) {
        if (piece.kind == BracePiece::arc) {
            d.draw_arc(piece.a, kBraceRadius, kBraceColour, Arc{piece.b.x, piece.b.y});
        } else {
            d.draw_line(piece.a, piece.b, kBraceColour);
        }
    }
}

void print_at(Display& d, int row, int column, std::string_view text) {
    d.set_text_cursor(row, column);
    d.print_text(text);
}

void draw_title_box(Display& d) {
    d.fill_box({9, 9}, {150, 39}, 0);
    d.set_colours(15);
    print_at(d, 3, 6, "NOTE RANGE ");
    print_at(d, 4, 3, "SELECTION SCREEN");
    // Paints blue up to white, so the letters must be printed before; the frame comes after, since
    // the fill would not stop at its colour 12.
    for (Point seed : kTitleFillSeeds) d.flood_fill(seed, 1, 15);
    d.draw_box({9, 9}, {150, 39}, 12);
}

void draw_command_boxes(Display& d) {
    d.fill_box({242, 180}, {300, 194}, 0);
    d.draw_box({243, 181}, {299, 193}, 13);
    d.set_colours(15);
    print_at(d, 24, 32, "RETURN");
    d.fill_box({17, 180}, {76, 194}, 0);
    d.draw_box({18, 181}, {75, 193}, 13);
    print_at(d, 24, 4, " HELP ");
}

}  // namespace

void draw_note_range_screen(Program& p) {
    Display& d = p.display;
    SessionState& s = p.state;
    p.trace.emit("screen", {{"name", "note_range"}});
    d.clear_screen();
    d.set_display_mode(DisplayMode::low16);
    p.dev.mouse_reset();
    set_standard_pointer(p);
    p.dev.mouse_move_to(s.range_pointer_x, s.range_pointer_y);
    s.keyboard_shift = -1;
    d.fill_box({0, 0}, {319, 199}, 15);
    draw_title_box(d);
    draw_command_boxes(d);
    draw_small_staff(d);
    s.range_image_buffers = make_range_note_images(d);
    draw_small_treble_clef(d, 0, 0, kSmallClefColour);
    draw_small_bass_clef(d, 0, 0, kSmallClefColour);
    draw_brace(d, kBassBrace);
    draw_brace(d, kTrebleBrace);
    // The small staff's clef shapes serve again as signs at the braces: x 246 to 260 and y 51 to
    // 68 become 105 to 119 and 170 to 187, just below the bass brace's point at (111, 168).
    draw_small_bass_clef(d, -141, 119, kClefSignColour);
    draw_small_treble_clef(d, -50, 37, kClefSignColour);
    // With both ends on one position the second toggle undoes the first and no note is seen.
    toggle_range_note(d, s.range_image_buffers, s.note_range.bottom);
    toggle_range_note(d, s.range_image_buffers, s.note_range.top);
    p.dev.mouse_show();
    draw_range_arrows(p);
}

void draw_range_arrows(Program& p) {
    Display& d = p.display;
    const NoteRange& range = p.state.note_range;
    p.dev.mouse_hide();
    draw_keyboard(d, p.state.black_key_table, p.state.keyboard_shift, p.state.ink_colour);
    d.set_colours(kArrowColour);
    for (int y : kArrowRows) {
        float row = static_cast<float>(y);
        // Bottom 31 gives x 17 and top 1 gives x 294, the two outer keys; range_click_area doubles
        // these values to compare them in mouse units.
        d.plot_point({static_cast<float>(low_arrow_x(range.bottom)), row});
        d.run_turtle_string(kRightArrowTurtle);
        d.plot_point({static_cast<float>(high_arrow_x(range.top)), row});
        d.run_turtle_string(kLeftArrowTurtle);
    }
    p.dev.mouse_show();
}

}  // namespace vmf
