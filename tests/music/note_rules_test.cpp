/*
 * Checks the rules that lead from a clef and a step to a written note: the place on the grand
 * staff, its letter, the accidental a key signature adds, and the key's name and tonic. Expected
 * letters come from a separate seven-letter cycle, and the rest from tables written by hand. A
 * letter index leads to an accidental order, which note_accidental compares with the number of
 * sharps or flats. The last test covers the reads from the underlying tables, which count from 1.
 */
#include "music/note_rules.h"

#include <gtest/gtest.h>

#include "music/tables.h"

namespace vmf {
namespace {

// The letter of a grand-staff place, counted from D6 downwards.
char letter_of_position(StaffPosition position) { return "DCBAGFE"[(position - 1) % 7]; }

TEST(NoteLetter, EveryStepOfBothClefsReadsTheLetterOfItsPlace) {
    for (int clef : {treble_clef, bass_clef}) {
        for (int step = 0; step <= 18; ++step) {
            StaffPosition position = staff_position(clef, step);
            EXPECT_EQ(note_letter(letter_index(clef, step)),
                      std::string(1, letter_of_position(position)))
                << "clef " << clef << " step " << step;
        }
    }
}

TEST(NoteLetter, PlacesAndEndsOfTheLetterTable) {
    // Middle C is the same place under either clef, 16, reached from treble step 15 and from bass
    // step 3.
    EXPECT_EQ(staff_position(treble_clef, 15), 16);
    EXPECT_EQ(staff_position(bass_clef, 3), 16);
    EXPECT_EQ(note_letter(letter_index(treble_clef, 15)), "C");
    EXPECT_EQ(note_letter(letter_index(bass_clef, 3)), "C");
    EXPECT_EQ(letter_index(bass_clef, 0), 1);
    EXPECT_EQ(note_letter(1), "F");
    EXPECT_EQ(letter_index(treble_clef, 18), 21);
    EXPECT_EQ(note_letter(21), "G");
}

TEST(AccidentalOrder, PlaceOfEachLetterInTheOrdersOfSharpsAndFlats) {
    struct Case {
        char letter;
        int sharp_order;
        int flat_order;
    };
    // Sharps arrive in the order F C G D A E B and flats in reverse, so the two orders of a letter
    // add up to 6.
    const Case cases[] = {{'F', 0, 6}, {'C', 1, 5}, {'G', 2, 4}, {'D', 3, 3},
                          {'A', 4, 2}, {'E', 5, 1}, {'B', 6, 0}};
    for (const Case& c : cases) {
        // Every index that reads the letter, so the mod 7 is exercised over the table.
        for (int index = 1; index <= 21; ++index) {
            // The index counts from 1 and the string from 0, hence the subtraction.
            if (kLetterTable[static_cast<size_t>(index - 1)] != c.letter) continue;
            EXPECT_EQ(accidental_order(sharp_key, index), c.sharp_order) << c.letter << index;
            EXPECT_EQ(accidental_order(flat_key, index), c.flat_order) << c.letter << index;
        }
    }
}

// The accidental a key signature gives to a letter, by letter name.
std::string accidental_of(char letter, int kind, int count) {
    // Finds the letter's first place; later ones would do as well, since the order repeats every
    // seven places.
    int index = static_cast<int>(kLetterTable.find(letter)) + 1;
    int order = accidental_order(kind, index);
    return kind == sharp_key ? note_accidental(kind, count, 0, order)
                             : note_accidental(kind, 0, count, order);
}

TEST(NoteAccidental, KeySignaturesAlterTheirLettersOnly) {
    EXPECT_EQ(accidental_of('F', sharp_key, 2), "#");
    EXPECT_EQ(accidental_of('C', sharp_key, 2), "#");
    // A letter is altered when its order is below the count. G has sharp order 2, so two sharps
    // leave it plain; A has flat order 2, so three flats reach it.
    EXPECT_EQ(accidental_of('G', sharp_key, 2), " ");
    EXPECT_EQ(accidental_of('B', flat_key, 3), "b");
    EXPECT_EQ(accidental_of('E', flat_key, 3), "b");
    EXPECT_EQ(accidental_of('A', flat_key, 3), "b");
    EXPECT_EQ(accidental_of('D', flat_key, 3), " ");
    // The two extremes: a count of 7 exceeds the highest order, 6, and alters each letter, while 0
    // alters none.
    for (char letter : std::string_view("ABCDEFG")) {
        EXPECT_EQ(accidental_of(letter, sharp_key, 7), "#") << letter;
        EXPECT_EQ(accidental_of(letter, flat_key, 7), "b") << letter;
        EXPECT_EQ(accidental_of(letter, sharp_key, 0), " ") << letter;
        EXPECT_EQ(accidental_of(letter, flat_key, 0), " ") << letter;
    }
    // The key of C never alters, whatever counts the card carries.
    EXPECT_EQ(note_accidental(c_key, 7, 7, 0), " ");
}

TEST(KeyNames, NamesAndTonicsOfEveryKey) {
    struct Case {
        int count;
        const char* sharp_name;
        int sharp_tonic;
        const char* flat_name;
        int flat_tonic;
    };
    // Tonics are semitones above C. Each sharp moves the tonic up 7 and each flat up 5, modulo 12:
    // three sharps give 21 % 12 = 9, which is A, and seven flats give 35 % 12 = 11, which is Cb.
    // Names are padded to two characters.
    const Case cases[] = {{0, "C ", 0, "C ", 0}, {1, "G ", 7, "F ", 5}, {2, "D ", 2, "Bb", 10},
                          {3, "A ", 9, "Eb", 3}, {4, "E ", 4, "Ab", 8}, {5, "B ", 11, "Db", 1},
                          {6, "F#", 6, "Gb", 6}, {7, "C#", 1, "Cb", 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(key_name_for(sharp_key, c.count, 0), c.sharp_name) << c.count;
        EXPECT_EQ(key_tonic(sharp_key, c.count, 0), c.sharp_tonic) << c.count;
        EXPECT_EQ(key_name_for(flat_key, 0, c.count), c.flat_name) << c.count;
        EXPECT_EQ(key_tonic(flat_key, 0, c.count), c.flat_tonic) << c.count;
    }
    // The key of C ignores the counts on the card, and its name has no padding, unlike the "C " of
    // a sharp or flat key with count 0.
    EXPECT_EQ(key_name_for(c_key, 3, 3), "C");
    EXPECT_EQ(key_tonic(c_key, 3, 3), 0);
}

TEST(Tables, OneBasedReads) {
    // Key names take two characters each, so the name for six sharps starts at 2 * 6 + 1 = 13.
    EXPECT_EQ(table_text(kSharpKeyNames, 13, 2), "F#");
    EXPECT_EQ(table_text(kAccidentalMarks, 1, 1), " ");
    EXPECT_EQ(table_text(kAccidentalMarks, 3, 1), "b");
    EXPECT_EQ(table_number(kFlatKeyTonics, 15), 11);
    EXPECT_EQ(kLetterTable.size(), 22u);
}

}  // namespace
}  // namespace vmf
