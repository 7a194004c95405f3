// The answer row and the page frame of a whole card, as a picture: seven boxes
// 32 pixels apart from x = 5, each a letter cell and a sharp and a flat cell,
// the letters A to G in text row 2 at columns 2, 6, 10, ... (4i - 2).
#include <gtest/gtest.h>

#include <string>

#include "flashcard_fixture.h"

namespace vmf {
namespace {

using test::CardScenario;

constexpr int kBoxLine = 11;  // light cyan
constexpr int kGlyph = 15;    // white

Picture card_picture() {
    CardScenario s("wait 0.3\nshot card\nwait 0.1");
    EXPECT_FALSE(s.run());
    return s.t.shot("card");
}

// Letter i's 8 x 8 cell as the display prints it at text row 2, column 4i - 2.
Picture letter_alone(int i) {
    Display d;
    d.set_display_mode(DisplayMode::low16);
    d.set_colours(kGlyph, 0);
    d.set_text_cursor(2, 4 * i - 2);
    d.print_text(std::string(1, char('A' + i - 1)));
    return capture_picture(d);
}

TEST(AnswerRow, LettersAToGStandInTextRowTwoEveryFourthColumnFromTwo) {
    const Picture card = card_picture();
    for (int i = 1; i <= 7; ++i) {
        const Picture alone = letter_alone(i);
        const int left = 8 * (4 * i - 3);  // column 4i - 2
        int lit = 0;
        for (int y = 8; y < 16; ++y) {  // row 2
            for (int x = left; x < left + 8; ++x) {
                EXPECT_EQ(card.pixel(x, y), alone.pixel(x, y))
                    << "letter " << i << " at " << x << "," << y;
                lit += card.pixel(x, y) == kGlyph;
            }
        }
        EXPECT_GT(lit, 5) << "letter " << i << " is printed";
    }
}

// Each box from x = 32i - 27: outline and the two dividers in light cyan; a
// white sharp (two uprights, two bars) and a white flat (upright and a bowl).
TEST(AnswerRow, EveryBoxHasItsOutlineDividersSharpAndFlat) {
    const Picture card = card_picture();
    for (int i = 1; i <= 7; ++i) {
        const int l = 32 * i - 27;
        auto at = [&](int dx, int y) { return card.pixel(l + dx, y); };
        for (int dx = 0; dx <= 25; ++dx) {
            EXPECT_EQ(at(dx, 3), kBoxLine) << i << " top " << dx;
            EXPECT_EQ(at(dx, 21), kBoxLine) << i << " bottom " << dx;
        }
        for (int y = 3; y <= 21; ++y) {
            EXPECT_EQ(at(0, y), kBoxLine) << i << " left " << y;
            EXPECT_EQ(at(25, y), kBoxLine) << i << " right " << y;
            EXPECT_EQ(at(14, y), kBoxLine) << i << " letter | signs " << y;
        }
        for (int dx = 14; dx <= 25; ++dx) EXPECT_EQ(at(dx, 12), kBoxLine) << i << " sharp / flat";
        // the sharp
        for (int y = 5; y <= 10; ++y) {
            EXPECT_EQ(at(18, y), kGlyph) << i << " sharp upright " << y;
            EXPECT_EQ(at(21, y), kGlyph) << i << " sharp upright " << y;
        }
        for (int dx = 17; dx <= 22; ++dx) {
            EXPECT_EQ(at(dx, 6), kGlyph) << i << " sharp bar " << dx;
            EXPECT_EQ(at(dx, 9), kGlyph) << i << " sharp bar " << dx;
        }
        EXPECT_EQ(at(19, 5), 0) << i << " between the uprights";
        EXPECT_EQ(at(23, 6), 0) << i << " the bars end at 22";
        // the flat: an upright from 14 to 19 and its bowl through (20, 17)
        for (int y = 14; y <= 19; ++y) EXPECT_EQ(at(18, y), kGlyph) << i << " flat upright " << y;
        for (auto [dx, y] : {std::pair{19, 18}, {20, 17}, {19, 16}}) {
            EXPECT_EQ(at(dx, y), kGlyph) << i << " flat bowl " << dx << "," << y;
        }
        EXPECT_EQ(at(21, 17), 0) << i << " the bowl reaches 20";
        EXPECT_EQ(at(19, 14), 0) << i;
    }
}

// The paper (15 - ink) frames the card; two black panels are left: the answer
// row (x 4 to 223, y 2 to 22) and the command panel (x 4 to 121, y 179 to 195).
TEST(AnswerRow, ThePageFrameLeavesTwoBlackPanels) {
    const Picture card = card_picture();
    const int paper = 15;  // the ink is black
    struct Probe {
        int x, y;
        bool paper;
    };
    const Probe probes[] = {
        {0, 0, true},    {3, 2, true},      {4, 2, false},    {226, 1, true},   {100, 1, true},
        {100, 2, false}, {223, 2, false},   {224, 2, true},   {223, 22, false}, {100, 22, false},
        {100, 23, true}, {319, 24, true},   {3, 25, true},    {2, 180, true},   {3, 180, true},
        {4, 180, false}, {121, 185, false}, {122, 185, true}, {100, 176, true}, {4, 178, true},
        {4, 179, false}, {100, 195, false}, {100, 196, true}, {319, 199, true}, {160, 90, true},
    };
    for (const Probe& p : probes) {
        if (p.paper) {
            EXPECT_EQ(card.pixel(p.x, p.y), paper) << p.x << "," << p.y;
        } else {
            EXPECT_EQ(card.pixel(p.x, p.y), 0) << p.x << "," << p.y;
        }
    }
}

}  // namespace
}  // namespace vmf
