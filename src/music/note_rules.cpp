/*
 * Answers questions of notation by arithmetic and by slices of the constant tables, without any
 * state. accidental_order ranks a letter, and note_accidental compares that rank with the key's
 * count.
 */
#include "music/note_rules.h"

#include "music/tables.h"

namespace vmf {

std::string note_letter(int letter_index) {
    return std::string(table_text(kLetterTable, letter_index, 1));
}

// Sharp keys use (5i + 2) % 7 and flat keys (2i + 4) % 7. F, index 1, comes to 0 among the sharps
// and 6 among the flats; B, index 5, the other way round.
int accidental_order(int kind, int letter_index) {
    return ((5 - 3 * kind) * letter_index + 2 + 2 * kind) % 7;
}

std::string note_accidental(int kind, int sharps, int flats, int accidental_order) {
    if (kind == sharp_key && sharps > accidental_order) return "#";
    if (kind == flat_key && flats > accidental_order) return "b";
    return " ";
}

std::string key_name_for(int kind, int sharps, int flats) {
    switch (kind) {
        case sharp_key: return std::string(table_text(kSharpKeyNames, 2 * sharps + 1, 2));
        case flat_key: return std::string(table_text(kFlatKeyNames, 2 * flats + 1, 2));
        default: return "C";
    }
}

int key_tonic(int kind, int sharps, int flats) {
    switch (kind) {
        case sharp_key: return table_number(kSharpKeyTonics, 2 * sharps + 1);
        case flat_key: return table_number(kFlatKeyTonics, 2 * flats + 1);
        default: return 0;
    }
}

}  // namespace vmf
