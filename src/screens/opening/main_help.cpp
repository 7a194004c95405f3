#include "screens/opening/main_help.h"

#include "frame/idle.h"
#include "host/keys.h"

namespace vmf {

namespace {

// Continue on the same row where the previous text ended.
constexpr int kGoOn = 0;

struct HelpText {
    int row;
    int column;  // kGoOn: right after the previous text
    int colour;
    const char* text;  // nullptr: the session's version_text
};

constexpr HelpText kHelpPage[] = {
    {2, 26, 14, "VORELLA'S MUSIC FLASHCARDS"},
    {3, 26, 14, nullptr},
    {5, 4, 11, "This is a program I wrote to help Vorella learn the names of the notes on"},
    {6, 4, 11, "the piano.  It adds a little fun (a requirement for 6 year olds) to the"},
    {7, 4, 11, "task of learning musical notes.  Adult participation is recommended. "},
    {9, 4, 13, "The opening screen allows you to select by use of mouse or cursor keys the"},
    {10, 4, 13, "following for practice:"},
    {12, 4, 12, " **  Left Boxes :  C key, sharp keys, flat keys or all keys "},
    {13, 4, 12, "     Right Boxes:  Treble Clef, Bass Clef, Both Clefs , or Select Note Range"},
    {15, 4, 12, " ** NOTE: Pressing a number (1-7) key after selecting a box will limit the"},
    {16, 4, 12, "          number of sharps or flats in the key signature to that number."},
    {18, 4, 13, "The flashcard screen (Select BEGIN) displays the staff with the chosen "},
    {19, 4, 13, "sharps or flats and a note randomly placed on the staff.  "},
    {21, 4, 10, "   Clicking on a box at the top of the screen with the right mouse button "},
    {22, 4, 10, "        produces either a happy face (if correct) or sad face in the note."},
    {23, 4, 10, "   Clicking on the HINT box shows a keyboard with the right note pressed."},
    {24, 4, 10, "   Clicking on the PLAY box allows you to "},
    {24, kGoOn, 10, "play"},
    {24, kGoOn, 10, " the staff in current key."},
    {25, 4, 10, "   Clicking on the note circle highlights the correct box (cheat!)"},
    {27, 4, 13, "The Select Note Range Screen provides a method of customizing the range"},
    {28, 4, 13, "of notes that are generated in the flashcard session to allow for graded"},
    {29, 4, 13, "introduction of musical notation to beginning students."},
    {31, 4, 9, "   Clicking on the note range defining arrows which are on the keyboard "},
    {32, 4, 9, "   allows them to be moved to a different key.  Bracket the desired note"},
    {33, 4, 9, "   range in this manner.  Select EXIT and BEGIN from the opening screen."},
    {34, 4, 9, "   Get more detailed instructions by clicking the HELP box."},
    {36, 4, 13, "Screen saver: A last minute little bonus is a screen saver "},
    {38, 4, 7, "   The screen saver kicks in after the mouse has not been moved for about"},
    {39, 4, 7, "   30 seconds.  Moving the mouse returns ZOF to the screen.  Read the .DOC"},
    {40, 4, 7, "   file accompanying this program for Command Line adjustment of the delay."},
    {42, 34, 14, " ENJOY !!"},
};

void draw_main_help(Program& p) {
    Display& d = p.display;
    d.set_display_mode(DisplayMode::high16);
    d.clear_screen();
    d.set_text_rows(43);  // 8 x 8 cells
    d.draw_box({1, 1}, {639, 349}, 12);
    d.draw_box({3, 3}, {637, 347}, 11);
    for (const HelpText& line : kHelpPage) {
        d.set_colours(line.colour);
        if (line.column != kGoOn) d.set_text_cursor(line.row, line.column);
        d.print_text(line.text ? line.text : p.state.version_text);
    }
}

}  // namespace

ScreenId run_main_help(Program& p) {
    draw_main_help(p);
    p.trace.emit("screen", {{"name", "main_help"}});
    // No idle timer here; the page leaves the pointer as the opening screen had it.
    SessionState& s = p.state;
    // Mended: the click on HELP is still down when the page appears and would
    // close the page before it could be read. Only a button pressed on the page counts.
    do {
        poll_mouse(p);
    } while (s.mouse_buttons != 0);
    // A button that closes the page is not waited for: still held, it reaches
    // the opening screen as a click where that screen puts the pointer.
    s.mouse_buttons = 0;
    while (s.mouse_buttons == 0) {
        poll_mouse_until_input(p);
        if (!p.dev.read_key().empty()) s.mouse_buttons = kLeftButton;
    }
    return ScreenId::opening;
}

}  // namespace vmf
