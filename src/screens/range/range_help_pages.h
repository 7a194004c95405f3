// The text of the two note range help pages, line by line as printed.
#pragma once

#include <string_view>

namespace vmf {

// One printed line: draw_help_page sets the colour, moves the text cursor to row and column and
// prints the text, in table order. It does no wrapping of its own, so a line has to fit between
// its column and the right side of the frame. The longest reach is row 17 of page 1, where 70
// characters from column 8 end in column 77.
struct HelpLine {
    // Rows left out of a table stay blank, since the page is cleared first; row 24 is the last one
    // used on either page.
    int row = 0;
    // Running text starts in column 4 and a paragraph's first line in column 8; titles and prompts
    // have columns of their own.
    int column = 0;
    // Set anew for each line, so none inherits the colour before it: 14 for titles, 11 for running
    // text, 13 and 12 for the prompts at the foot.
    int colour = 0;
    std::string_view text;  // exact, blanks included
};

// The table is passed as a span that carries its length, so a line can be added or dropped without
// changing a count elsewhere. Any button or key leaves this page, whereas page 2 tells the left
// button from the others, as its prompts say.
inline constexpr HelpLine kRangeHelpPage1[] = {
    {2, 26, 14, "VORELLA'S MUSIC FLASHCARDS"},
    {3, 23, 14, "Note Range Selection Help Screen"},
    {5, 8, 11, "The range of notes which are randomly generated during the flashcard "},
    {6, 4, 11, "session can now be limited in this section of the program to a smaller "},
    {7, 4, 11, "range than provided by default settings. This allows Vorella's Music"},
    {8, 4, 11, "Flashcards to be set up for use by beginning students of music who "},
    {9, 4, 11, "need to be introduced to music notation a few notes at a time."},
    {11, 8, 11, "The range change screen displays the current range of notes in two "},
    {12, 4, 11, "ways.  In the upper right of the screen is a double staff showing two "},
    {13, 4, 11, "notes which represent the highest and lowest notes which will be  "},
    {14, 4, 11, "generated during the flashcard session.  A keyboard is also shown with"},
    {15, 4, 11, "a pair of bracketing arrow sets for the same range. "},
    {17, 8, 11, "To change the range of generated notes, just position the arrow cursor"},
    {18, 4, 11, "over an arrow set on the keyboard and click the left mouse button.  The "},
    {19, 4, 11, "cursor becomes a specialized cursor which is trapped within the keyboard"},
    {20, 4, 11, "image. This cursor moves with mouse motion and the notes on the staff"},
    {21, 4, 11, "change position simultaneously.  Move the cursor until its vertical line"},
    {22, 4, 11, "is on the key representing the range extreme you desire and click the "},
    {24, 20, 13, "Click mouse button for second page"},
};

// Its first text line goes on with the last sentence of page 1.
inline constexpr HelpLine kRangeHelpPage2[] = {
    {2, 26, 14, "VORELLA'S MUSIC FLASHCARDS"},
    {3, 19, 14, "Note Range Selection Help Screen, Cont'd"},
    {5, 4, 11, "left mouse button .  The cursor returns to its arrow shape allowing"},
    {6, 4, 11, "the above process to be repeated to further define the range.  If the  "},
    {7, 4, 11, "range thus defined falls entirely within the Bass Clef bracket under the "},
    {8, 4, 11, "keyboard, all the notes generated in the flashcard session will be in the"},
    {9, 4, 11, "Bass Clef.  Likewise for the Treble Clef.  A range larger than these "},
    {10, 4, 11, "will require both clefs being used. A range strictly within the overlap "},
    {11, 4, 11, "region will be displayed in Treble Clef only. A flashcard session can be"},
    {12, 4, 11, "created for note meters alone by setting the range to zero length."},
    {14, 8, 11, "When you RETURN to the startup screen, selecting one of the top three"},
    {15, 4, 11, "boxes on the right side will reset the range you have just selected to "},
    {16, 4, 11, "original defaults.  You may, however, modify the left column of boxes "},
    {17, 4, 11, "without affecting the changes you have just made to note range. "},
    {19, 8, 11, "When you select BEGIN from the startup screen, the flashcard session "},
    {20, 4, 11, "begins, and the notes displayed will be within the range you selected in"},
    {21, 4, 11, "the Note Range Selection screen."},
    {23, 20, 13, "Click right button for previous page"},
    {24, 20, 12, "Click left mouse button to escape"},
};

}  // namespace vmf
