// The answer row, the reveal and the hint in each system of names, against
// pictures looked at and kept in names/: only the labels differ from the
// letters' card.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "flashcard_fixture.h"
#include "screens/flashcard/answer_boxes.h"
#include "screens/flashcard/reveal.h"
#include "support/program_folder.h"

namespace vmf {
namespace {

namespace fs = std::filesystem;
using test::CardSetup;
using test::TestProgram;

struct NamedCard {
    const char* picture;  // names/NAME.png
    NameSystem names;
    CardSetup card;
};

// Steps under the treble clef: 9 B4, 10 A4, 11 G4, 13 E4.
const NamedCard kCards[] = {
    {"german_b_in_b", NameSystem::german, {.step = 9, .kind = flat_key, .flats = 2}},
    {"german_eis_in_fis", NameSystem::german, {.step = 13, .kind = sharp_key, .sharps = 6}},
    {"german_as_in_es", NameSystem::german, {.step = 10, .kind = flat_key, .flats = 3}},
    {"german_h_in_e", NameSystem::german, {.step = 9, .kind = sharp_key, .sharps = 4}},
    {"solfege_solb_in_reb", NameSystem::solfege, {.step = 11, .kind = flat_key, .flats = 5}},
    {"solfege_sib_in_sib", NameSystem::solfege, {.step = 9, .kind = flat_key, .flats = 2}},
    {"solfege_sol_sharp_in_la", NameSystem::solfege, {.step = 11, .kind = sharp_key, .sharps = 3}},
    {"solfege_do_in_do", NameSystem::solfege, {.step = 15}},
};

Picture revealed(NameSystem names, const CardSetup& card) {
    TestProgram t("wait 1");
    t.p.names = names;
    EXPECT_TRUE(t.run_until_closed([&](Program& p) {
        test::enter_practice_mode(p);
        test::choose_card(p.state, card);
        p.dev.mouse_hide();
        draw_card_screen(p);
        reveal_answer(p);
    }));
    return t.picture();
}

std::string kept_picture(const std::string& name) {
    return std::string(FLASHCARDS_SOURCE_DIR) + "/tests/screens/flashcard/names/" + name + ".png";
}

// The picture's PNG file is the one kept; else it is left in /tmp to look at.
void expect_kept_picture(const Picture& picture, const std::string& name) {
    const std::string made = "/tmp/flashcards-names-" + name + ".png";
    std::string error;
    ASSERT_TRUE(write_png(picture, made, error)) << error;
    const std::string kept = test::slurp(kept_picture(name));
    EXPECT_FALSE(kept.empty()) << "no picture " << kept_picture(name) << "; see " << made;
    if (!kept.empty() && kept == test::slurp(made)) {
        fs::remove(made);
    } else {
        ADD_FAILURE() << name << " differs from the picture kept; see " << made;
    }
}

struct Area {
    int x1, y1, x2, y2;
    bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Where the labels are: the letter cells inside their lines, the flat cells
// (German B), and the insides of the note and key panels.
bool in_a_label(int x, int y) {
    for (int i = 1; i <= 7; ++i) {
        const int left = answer_box_left(i);
        if (Area{left + 1, 4, left + 13, 20}.holds(x, y)) return true;
        if (Area{left + 15, 13, left + 24, 20}.holds(x, y)) return true;
    }
    return Area{129, 178, 173, 196}.holds(x, y) || Area{179, 178, 223, 196}.holds(x, y);
}

TEST(NoteNameShots, AnswerRowAndRevealInEachSystem) {
    for (const NamedCard& c : kCards) {
        SCOPED_TRACE(c.picture);
        const Picture named = revealed(c.names, c.card);
        expect_kept_picture(named, c.picture);
        const Picture letters = revealed(NameSystem::letters, c.card);
        int outside = 0;
        for (int y = 0; y < named.height; ++y) {
            for (int x = 0; x < named.width; ++x)
                outside += !in_a_label(x, y) && named.pixel(x, y) != letters.pixel(x, y);
        }
        EXPECT_EQ(outside, 0) << "pixels changed outside the labels";
    }
}

// The labels keep clear of the lines of their cells: a blank pixel inside
// every line, so no label touches a border.
TEST(NoteNameShots, LabelsStayInsideTheirCells) {
    for (NameSystem names : {NameSystem::german, NameSystem::solfege}) {
        const Picture pic = revealed(names, {});
        for (int i = 1; i <= 7; ++i) {
            const int left = answer_box_left(i);
            for (int y = 4; y <= 20; ++y) {
                EXPECT_EQ(pic.pixel(left + 1, y), 0) << "box " << i << " row " << y;
                EXPECT_EQ(pic.pixel(left + 13, y), 0) << "box " << i << " row " << y;
            }
            for (int x = left + 1; x <= left + 13; ++x) {
                EXPECT_EQ(pic.pixel(x, 4), 0) << "box " << i;
                EXPECT_EQ(pic.pixel(x, 20), 0) << "box " << i;
            }
        }
    }
}

Picture hint_shot(NameSystem names) {
    test::CardScenario scenario("wait 0.3\nkey h\nwait 0.05\nshot hint\nwait 1\nquit\n");
    scenario.t.p.names = names;
    scenario.run();
    return scenario.t.shot("hint");
}

TEST(NoteNameShots, TheHintNamesMiddleCInTheSystem) {
    // C is C in German: the hint, below the answer row, is the letters' one.
    const Picture letters = hint_shot(NameSystem::letters);
    const Picture german = hint_shot(NameSystem::german);
    const size_t below_answer_row = size_t(25 * letters.width);
    ASSERT_EQ(german.pixels.size(), letters.pixels.size());
    EXPECT_TRUE(std::equal(german.pixels.begin() + below_answer_row, german.pixels.end(),
                           letters.pixels.begin() + below_answer_row));
    expect_kept_picture(hint_shot(NameSystem::solfege), "solfege_hint");
}

}  // namespace
}  // namespace vmf
