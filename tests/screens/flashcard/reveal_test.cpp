#include "screens/flashcard/reveal.h"

#include <gtest/gtest.h>

#include "flashcard_fixture.h"
#include "screens/flashcard/card_flow.h"

namespace vmf {
namespace {

using test::CardSetup;
using test::TestProgram;

constexpr int kYellow = 14;
constexpr int kNoteFlatX = 152;  // the cell after the letter, column 20
constexpr int kKeyFlatX = 200;   // the key name's second cell, column 26

// The drawn flat reaches one row below its text cell, into the black panel.
bool flat_sign_at(const Picture& pic, int x0) {
    return pic.pixel(x0 + 2, 192) == kYellow && pic.pixel(x0 + 5, 189) == kYellow &&
           pic.pixel(x0, 186) == 0 && pic.pixel(x0 + 1, 186) == 0;
}

bool blank_cell(const Picture& pic, int x0) {
    return test::count_colour(pic, x0, 184, x0 + 7, 191, kYellow) == 0;
}

struct Revealed {
    SessionState state;
    Picture picture;
};

Revealed reveal(const CardSetup& card) {
    TestProgram t("wait 1");
    EXPECT_TRUE(t.run_until_closed([&](Program& p) {
        test::enter_practice_mode(p);
        test::choose_card(p.state, card);
        p.dev.mouse_hide();
        draw_card_screen(p);
        reveal_answer(p);
    }));
    return {t.p.state, t.picture()};
}

TEST(FlashcardReveal, NaturalNoteIsItsLetterAndABlank) {
    Revealed r = reveal({.step = 15});  // middle C, key of C
    EXPECT_EQ(r.state.card_letter, "C");
    EXPECT_EQ(r.state.card_accidental, " ");
    EXPECT_EQ(r.state.key_name, "C");
    EXPECT_GT(test::count_colour(r.picture, 144, 184, 151, 191, kYellow), 0);  // "C"
    EXPECT_TRUE(blank_cell(r.picture, kNoteFlatX));
    EXPECT_TRUE(blank_cell(r.picture, kKeyFlatX));
    // the panels and their labels
    EXPECT_EQ(r.picture.pixel(127, 176), 11);
    EXPECT_EQ(r.picture.pixel(225, 198), 11);
    EXPECT_EQ(r.picture.pixel(176, 186), 15);  // the page between the panels
    EXPECT_GT(test::count_colour(r.picture, 136, 168, 167, 175, 15), 0);  // "NOTE"
    EXPECT_GT(test::count_colour(r.picture, 192, 168, 215, 175, 15), 0);  // "KEY"
}

TEST(FlashcardReveal, OneFlatKeyIsPlainF) {
    // B in F major: the note is B flat, the key "F " has no flat sign.
    Revealed r = reveal({.step = 9, .kind = flat_key, .flats = 1});
    EXPECT_EQ(r.state.card_letter + r.state.card_accidental, "Bb");
    EXPECT_EQ(r.state.key_name, "F ");
    EXPECT_TRUE(flat_sign_at(r.picture, kNoteFlatX));
    EXPECT_FALSE(flat_sign_at(r.picture, kKeyFlatX));
    EXPECT_TRUE(blank_cell(r.picture, kKeyFlatX));
}

TEST(FlashcardReveal, KeysBbToCbDrawTheirFlat) {
    const char* names[] = {"", "", "Bb", "Eb", "Ab", "Db", "Gb", "Cb"};
    for (int flats = 2; flats <= 7; ++flats) {
        // D is flat only from four flats on.
        Revealed r = reveal({.step = 7, .kind = flat_key, .flats = flats});
        EXPECT_EQ(r.state.key_name, names[flats]);
        EXPECT_TRUE(flat_sign_at(r.picture, kKeyFlatX)) << flats;
        EXPECT_EQ(r.state.card_accidental, flats >= 4 ? "b" : " ") << flats;
        EXPECT_EQ(flat_sign_at(r.picture, kNoteFlatX), flats >= 4) << flats;
    }
}

TEST(FlashcardReveal, SharpKeyNeverShowsAFlat) {
    // A flat count left over from the draw of a sharp card is dropped.
    Revealed r = reveal({.step = 5, .kind = sharp_key, .sharps = 2, .flats = 5});
    EXPECT_EQ(r.state.card_flats, 0);
    EXPECT_EQ(r.state.key_name, "D ");
    EXPECT_EQ(r.state.card_letter + r.state.card_accidental, "F#");
    EXPECT_FALSE(flat_sign_at(r.picture, kKeyFlatX));
    EXPECT_FALSE(flat_sign_at(r.picture, kNoteFlatX));
}

TEST(FlashcardReveal, NoSignsNameTheKeyCWithABlank) {
    // A sharp or flat card drawn with no signs (accidental_choices 1) reads "C ".
    Revealed sharp = reveal({.step = 5, .kind = sharp_key});
    EXPECT_EQ(sharp.state.key_name, "C ");
    EXPECT_EQ(sharp.state.card_accidental, " ");
    Revealed flat = reveal({.step = 9, .kind = flat_key});
    EXPECT_EQ(flat.state.key_name, "C ");
    EXPECT_EQ(flat.state.card_accidental, " ");
}

}  // namespace
}  // namespace vmf
