/*
 * Draws short names pixel by pixel from a small table of hand-made letters and measures them by
 * the same table. Both functions look each character up and skip one without a drawing, so a width
 * measured first matches what is then drawn.
 */
#include "screens/flashcard/narrow_letters.h"

#include <array>
#include <string_view>

namespace vmf {

namespace {

constexpr int kRows = 7;

// Each letter row by row, top first; "#" is a set pixel.
struct NarrowLetter {
    char letter;
    // All seven strings of a letter must be equally long: the width is read from the first row and
    // used to index the others.
    std::array<std::string_view, kRows> rows;
};

// The letters of Do Re Mi Fa Sol La Si, and the B of German B flat.
constexpr std::array<NarrowLetter, 12> kLetters{{
    {'B', {"###.", "#..#", "#..#", "###.", "#..#", "#..#", "###."}},
    {'D', {"###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."}},
    {'F', {"####", "#...", "#...", "###.", "#...", "#...", "#..."}},
    {'L', {"#...", "#...", "#...", "#...", "#...", "#...", "####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'R', {"###.", "#..#", "#..#", "###.", "#.#.", "#..#", "#..#"}},
    {'S', {".###", "#...", "#...", ".##.", "...#", "...#", "###."}},
    {'a', {"....", "....", ".##.", "...#", ".###", "#..#", ".###"}},
    {'e', {"....", "....", ".##.", "#..#", "####", "#...", ".###"}},
    {'i', {"#", ".", "#", "#", "#", "#", "#"}},
    {'l', {"#", "#", "#", "#", "#", "#", "#"}},
    {'o', {"....", "....", ".##.", "#..#", "#..#", "#..#", ".##."}},
}};

const NarrowLetter* find_letter(char c) {
    for (const NarrowLetter& l : kLetters)
        if (l.letter == c) return &l;
    return nullptr;
}

int letter_width(const NarrowLetter& l) { return int(l.rows[0].size()); }

}  // namespace

// The blank column is added only before a letter that follows a drawn one: "Sol" gives 4 + 1 + 4 +
// 1 + 1 = 11. Empty text gives 0.
int narrow_text_width(std::string_view text) {
    int width = 0;
    for (char c : text) {
        if (const NarrowLetter* l = find_letter(c)) width += (width > 0 ? 1 : 0) + letter_width(*l);
    }
    return width;
}

void draw_narrow_text(Display& d, int x, int y, std::string_view text, int colour) {
    for (char c : text) {
        const NarrowLetter* l = find_letter(c);
        // Skipping before x moves on leaves no gap for an unknown character.
        if (!l) continue;
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < letter_width(*l); ++col) {
                if (l->rows[size_t(row)][size_t(col)] == '#')
                    d.plot_point({float(x + col), float(y + row)}, colour);
            }
        }
        x += letter_width(*l) + 1;
    }
}

}  // namespace vmf
