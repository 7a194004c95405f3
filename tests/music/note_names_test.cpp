/*
 * Compares the names of notes and keys in three naming systems with tables written out by hand.
 * The main test walks each system, key and letter: the note rules supply the English key name and
 * the accidental, the naming functions turn these into the system's words, and pick() selects the
 * matching column of the tables. Scales are stored as text from the tonic up and split by words(),
 * so a letter's place has to be shifted by the tonic's before lookup. Smaller tests cover blank
 * input and the words that name the systems.
 */
#include "music/note_names.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <vector>

#include "music/note_rules.h"
#include "music/tables.h"

namespace vmf {
namespace {

// The order matters: a letter's place here is its row in kNotes, and the places are also used to
// count steps up a scale.
constexpr std::string_view kLetters = "CDEFGAB";
// A natural is a blank, not an empty string. The order natural, sharp, flat is that of the columns
// in NoteRow.
constexpr std::array<const char*, 3> kAccidentals{" ", "#", "b"};

// Each letter C to B natural, sharp and flat, as each system writes it.
struct NoteRow {
    std::array<const char*, 3> letters, german, solfege;
};
// German is the irregular column: B natural is H and B flat is B, while E flat and A flat shorten
// to Es and As.
constexpr std::array<NoteRow, 7> kNotes{{
    {{"C", "C#", "Cb"}, {"C", "Cis", "Ces"}, {"Do", "Do#", "Dob"}},
    {{"D", "D#", "Db"}, {"D", "Dis", "Des"}, {"Re", "Re#", "Reb"}},
    {{"E", "E#", "Eb"}, {"E", "Eis", "Es"}, {"Mi", "Mi#", "Mib"}},
    {{"F", "F#", "Fb"}, {"F", "Fis", "Fes"}, {"Fa", "Fa#", "Fab"}},
    {{"G", "G#", "Gb"}, {"G", "Gis", "Ges"}, {"Sol", "Sol#", "Solb"}},
    {{"A", "A#", "Ab"}, {"A", "Ais", "As"}, {"La", "La#", "Lab"}},
    {{"B", "B#", "Bb"}, {"H", "His", "B"}, {"Si", "Si#", "Sib"}},
}};

// The fifteen major keys: the key's name and its scale from the tonic up, in
// each system.
struct KeyRow {
    // The kind says whether count means sharps or flats; for the key of C it is 0.
    int kind;
    int count;  // sharps or flats
    const char* letters;
    const char* german;
    const char* solfege;
    const char* letters_scale;
    const char* german_scale;
    const char* solfege_scale;
};
constexpr std::array<KeyRow, 15> kKeys{{
    {c_key, 0, "C", "C", "Do", "C D E F G A B", "C D E F G A H", "Do Re Mi Fa Sol La Si"},
    {sharp_key, 1, "G", "G", "Sol", "G A B C D E F#", "G A H C D E Fis", "Sol La Si Do Re Mi Fa#"},
    {sharp_key, 2, "D", "D", "Re", "D E F# G A B C#", "D E Fis G A H Cis",
     "Re Mi Fa# Sol La Si Do#"},
    {sharp_key, 3, "A", "A", "La", "A B C# D E F# G#", "A H Cis D E Fis Gis",
     "La Si Do# Re Mi Fa# Sol#"},
    {sharp_key, 4, "E", "E", "Mi", "E F# G# A B C# D#", "E Fis Gis A H Cis Dis",
     "Mi Fa# Sol# La Si Do# Re#"},
    {sharp_key, 5, "B", "H", "Si", "B C# D# E F# G# A#", "H Cis Dis E Fis Gis Ais",
     "Si Do# Re# Mi Fa# Sol# La#"},
    {sharp_key, 6, "F#", "Fis", "Fa#", "F# G# A# B C# D# E#", "Fis Gis Ais H Cis Dis Eis",
     "Fa# Sol# La# Si Do# Re# Mi#"},
    {sharp_key, 7, "C#", "Cis", "Do#", "C# D# E# F# G# A# B#", "Cis Dis Eis Fis Gis Ais His",
     "Do# Re# Mi# Fa# Sol# La# Si#"},
    {flat_key, 1, "F", "F", "Fa", "F G A Bb C D E", "F G A B C D E", "Fa Sol La Sib Do Re Mi"},
    {flat_key, 2, "Bb", "B", "Sib", "Bb C D Eb F G A", "B C D Es F G A", "Sib Do Re Mib Fa Sol La"},
    {flat_key, 3, "Eb", "Es", "Mib", "Eb F G Ab Bb C D", "Es F G As B C D",
     "Mib Fa Sol Lab Sib Do Re"},
    {flat_key, 4, "Ab", "As", "Lab", "Ab Bb C Db Eb F G", "As B C Des Es F G",
     "Lab Sib Do Reb Mib Fa Sol"},
    {flat_key, 5, "Db", "Des", "Reb", "Db Eb F Gb Ab Bb C", "Des Es F Ges As B C",
     "Reb Mib Fa Solb Lab Sib Do"},
    {flat_key, 6, "Gb", "Ges", "Solb", "Gb Ab Bb Cb Db Eb F", "Ges As B Ces Des Es F",
     "Solb Lab Sib Dob Reb Mib Fa"},
    {flat_key, 7, "Cb", "Ces", "Dob", "Cb Db Eb Fb Gb Ab Bb", "Ces Des Es Fes Ges As B",
     "Dob Reb Mib Fab Solb Lab Sib"},
}};

constexpr std::array<NameSystem, 3> kSystems{NameSystem::letters, NameSystem::german,
                                             NameSystem::solfege};

// Any system other than german and solfege takes the letters column, so a new system would need
// its own branch here as well as an entry in kSystems.
const char* pick(NameSystem system, const char* letters, const char* german, const char* solfege) {
    return system == NameSystem::german    ? german
           : system == NameSystem::solfege ? solfege
                                           : letters;
}

std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The letter must be one of C to B. For any other, find() gives npos, which would index far
// outside the tables.
size_t letter_place(char letter) { return kLetters.find(letter); }

// The letter's index into the letter table, as a card of that letter has it.
int letter_index_of(char letter) { return int(kLetterTable.find(letter)) + 1; }

TEST(NoteNames, EveryKeyLetterAndAccidentalInEachSystem) {
    for (NameSystem system : kSystems) {
        for (const KeyRow& key : kKeys) {
            const int sharps = key.kind == sharp_key ? key.count : 0;
            const int flats = key.kind == flat_key ? key.count : 0;
            // Names of sharp and flat keys may come padded to two characters, such as "G ", and
            // key_name has to cope with the blank.
            const std::string english = key_name_for(key.kind, sharps, flats);
            const std::vector<std::string> scale =
                words(pick(system, key.letters_scale, key.german_scale, key.solfege_scale));
            // Stops the test here if a row is mistyped, since the lookups below index up to 6.
            ASSERT_EQ(scale.size(), 7u);
            EXPECT_EQ(key_name(system, english), pick(system, key.letters, key.german, key.solfege))
                << name_system_word(system) << " key " << english;
            // The first character is enough, as the tonic's accidental does not change its letter:
            // F# counts from F.
            const size_t tonic = letter_place(key.letters[0]);
            for (char letter : kLetters) {
                const std::string l(1, letter);
                const NoteRow& row = kNotes[letter_place(letter)];
                // Tries all three accidentals whatever the key, as naming a note depends on its
                // letter and accidental alone.
                for (size_t a = 0; a < 3; ++a) {
                    EXPECT_EQ(note_name(system, l, kAccidentals[a]),
                              pick(system, row.letters[a], row.german[a], row.solfege[a]))
                        << name_system_word(system) << " " << l << kAccidentals[a];
                }
                // The card of this letter in this key is named as the key's scale has it.
                const std::string accidental =
                    key.kind == c_key
                        ? " "
                        : note_accidental(key.kind, sharps, flats,
                                          accidental_order(key.kind, letter_index_of(letter)));
                // Adding 7 before subtracting keeps the unsigned place from wrapping below zero.
                // For F in G major the places are 3 and 4, so (3 + 7 - 4) % 7 = 6, the last word,
                // F#. The rules agree: F has sharp order 0, which is below the count of 1.
                EXPECT_EQ(note_name(system, l, accidental),
                          scale[(letter_place(letter) + 7 - tonic) % 7])
                    << name_system_word(system) << " " << l << " in " << english;
            }
        }
    }
}

TEST(NoteNames, TheKeyOfCWithItsBlankAndAnAnswerOfNoBox) {
    // A sharp or flat card with no accidentals names its key "C " with a blank.
    EXPECT_EQ(key_name(NameSystem::letters, "C "), "C");
    // The blank has to be dropped before translating too, not just for the letters system.
    EXPECT_EQ(key_name(NameSystem::solfege, "C "), "Do");
    // An empty accidental counts as natural, like the blank; read as a flat it would give B
    // instead of H.
    EXPECT_EQ(note_name(NameSystem::german, "B", ""), "H");
    for (NameSystem system : kSystems) {
        // Without a letter the name is empty, and the sharp must not be left standing alone.
        EXPECT_EQ(note_name(system, " ", "#"), "") << name_system_word(system);
        EXPECT_EQ(note_name(system, "", " "), "") << name_system_word(system);
    }
}

TEST(NoteNames, SystemWords) {
    for (NameSystem system : kSystems)
        EXPECT_EQ(name_system_named(name_system_word(system)), system);
    // Words must match exactly: a capital, an accent, a trailing blank or an unknown word gives no
    // system.
    for (const char* bad : {"", "Letters", "solfège", "german ", "fixed-do"})
        EXPECT_FALSE(name_system_named(bad)) << bad;
}

}  // namespace
}  // namespace vmf
