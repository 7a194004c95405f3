/*
 * Paints the opening screen from tables of text and box steps, then keeps two marks on it that
 * show the chosen key family and clef. The full picture comes first, since it sets the display
 * mode and text rows that the marks' positions depend on. After that, a change of choice is an
 * erase, an update of the session record and a fresh draw of the marks. Erasing and drawing both
 * find their cells from key_family and clef_mode, so the erase has to come before the update.
 */
#include "screens/opening/opening_draw.h"

#include <string>
#include <string_view>

#include "frame/idle.h"
#include "screens/opening/opening_rules.h"

namespace vmf {

namespace {

// Code page 437 double-line box characters.
constexpr char kDoubleTopLeft = '\xC9';      // 201
constexpr char kDoubleHorizontal = '\xCD';   // 205
constexpr char kDoubleTopRight = '\xBB';     // 187
constexpr char kDoubleVertical = '\xBA';     // 186
constexpr char kDoubleBottomLeft = '\xC8';   // 200
constexpr char kDoubleBottomRight = '\xBC';  // 188

constexpr int kTitleColumn = 20;
constexpr int kTitleColour = 13;
// The spaces and words of each title line must add up to this, or the right side falls out of line
// with the corners: 11 + 9 + 10 and 7 + 16 + 7 both give 30.
constexpr int kTitleInside = 30;  // characters between the two sides

struct TextStep {
    int row;
    int column;
    int colour;
    std::string_view text;
};

struct BoxStep {
    int x1, y1, x2, y2;
    int colour;
};

constexpr TextStep kLabels[] = {
    {8, 12, 2, "KEY OF C"},           {12, 12, 2, "SHARP KEYS"},        {16, 12, 2, "FLAT KEYS"},
    {20, 12, 2, "FLAT & SHARP KEYS"}, {8, 48, 9, "TREBLE CLEF"},        {12, 48, 9, "BASS CLEF"},
    {16, 48, 9, "BOTH CLEFS"},        {20, 48, 9, "SELECT NOTE RANGE"},
};

// Each command box is drawn with its label inside.
struct CommandBox {
    BoxStep box;
    TextStep label;
};

constexpr CommandBox kCommandBoxes[] = {
    {{8, 318, 78, 338, 11}, {24, 4, 12, "BEGIN"}},
    {{250, 318, 320, 338, 11}, {24, 35, 12, "HELP"}},
    {{492, 318, 562, 338, 11}, {24, 65, 12, "EXIT"}},
};

// The selection boxes repeat every 56 lines, one around each label row.
constexpr int kBoxPitch = 56;
constexpr BoxStep kLeftBox = {38, 95, 78, 112, 10};
constexpr BoxStep kRightBox = {326, 95, 366, 112, 11};

// The mark cells: row 8 + 4 * choice.
constexpr int kLeftMarkColumn = 8;
constexpr int kLeftMarkColour = 9;
constexpr int kRightMarkColumn = 44;
constexpr int kRightMarkColour = 10;
// Choices count from 0, so 0 to 3 give rows 8, 12, 16 and 20, the same rows as the labels.
int mark_row(int choice) { return 8 + 4 * choice; }

void print_at(Display& d, int row, int column, int colour, std::string_view text) {
    d.set_colours(colour);
    d.set_text_cursor(row, column);
    d.print_text(text);
}

void print_step(Display& d, const TextStep& t) { print_at(d, t.row, t.column, t.colour, t.text); }

void draw_box_step(Display& d, const BoxStep& b, int dy = 0) {
    d.draw_box({float(b.x1), float(b.y1 + dy)}, {float(b.x2), float(b.y2 + dy)}, b.colour);
}

std::string title_edge(char left, char right) {
    return left + std::string(kTitleInside, kDoubleHorizontal) + right;
}

std::string title_line(int before, std::string_view words, int after) {
    return kDoubleVertical + std::string(before, ' ') + std::string(words) +
           std::string(after, ' ') + kDoubleVertical;
}

void draw_title_box(Display& d) {
    print_at(d, 1, kTitleColumn, kTitleColour, title_edge(kDoubleTopLeft, kDoubleTopRight));
    print_at(d, 2, kTitleColumn, kTitleColour, title_line(11, "VORELLA'S", 10));
    print_at(d, 3, kTitleColumn, kTitleColour, title_line(7, "MUSIC FLASHCARDS", 7));
    print_at(d, 4, kTitleColumn, kTitleColour, title_edge(kDoubleBottomLeft, kDoubleBottomRight));
}

}  // namespace

void draw_opening_screen(Program& p) {
    Display& d = p.display;
    d.set_display_mode(DisplayMode::high16);
    d.set_text_rows(25);
    p.state.play_mode_on = false;
    d.clear_screen();
    p.dev.mouse_reset();  // hides the pointer and gives it the driver's arrow
    p.dev.mouse_move_to(250, 270);

    draw_title_box(d);
    for (const TextStep& label : kLabels) print_step(d, label);
    for (const CommandBox& c : kCommandBoxes) {
        draw_box_step(d, c.box);
        print_step(d, c.label);
    }
    d.set_colours(15);
    for (int i = 0; i < 4; ++i) draw_box_step(d, kLeftBox, kBoxPitch * i);
    for (int i = 0; i < 4; ++i) draw_box_step(d, kRightBox, kBoxPitch * i);
    p.dev.mouse_show();
}

void draw_selection_marks(Program& p) {
    SessionState& s = p.state;
    p.dev.mouse_hide();
    // The key of C has no sharps or flats to limit, so its mark is an X even when limit_marker
    // holds a digit.
    std::string_view left = s.key_family == key_of_c ? "X" : std::string_view(s.limit_marker);
    print_at(p.display, mark_row(s.key_family), kLeftMarkColumn, kLeftMarkColour, left);
    print_at(p.display, mark_row(s.clef_mode), kRightMarkColumn, kRightMarkColour, "X");
    p.dev.mouse_show();

    // A click changes key_family or clef_mode but not the index. Without this the next key, which
    // works both out from the index, would undo the click.
    s.selection_index = selection_index_of(s);
    p.dev.mouse_show();  // a handled click left the pointer hidden once more
    s.current_screen = opening_screen;
    s.idle_since = p.dev.clock_seconds();
    // The position is read afresh before its sum is stored, so the idle timer and the pointer
    // position it goes with start from the same moment.
    poll_mouse(p);
    s.pointer_sum = static_cast<int16_t>(s.mouse_x + s.mouse_y);
}

// Call this while key_family and clef_mode still hold the old choice; once they have changed, the
// wrong cells are blanked and the old marks stay. Widths 1 and 2 both stay clear of the box
// outlines.
void erase_selection_marks(Program& p, int width) {
    const SessionState& s = p.state;
    std::string blanks(width, ' ');
    p.display.set_colours(0, 0);
    p.display.set_text_cursor(mark_row(s.key_family), kLeftMarkColumn);
    p.display.print_text(blanks);
    p.display.set_text_cursor(mark_row(s.clef_mode), kRightMarkColumn);
    p.display.print_text(blanks);
}

}  // namespace vmf
