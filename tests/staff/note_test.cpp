#include "staff/note.h"

#include <gtest/gtest.h>

#include <set>

#include "staff/card_page.h"
#include "staff/staff.h"

namespace vmf {
namespace {

// A note alone on the page, or on the staff.
class Note : public ::testing::Test {
protected:
    void draw(int step, int value, int dot_roll = 0, bool on_staff = false) {
        page.clear_page();
        if (on_staff) draw_staff(page.display(), testing::kInk);
        page.set_card({treble_clef, step, c_key, 0, value, dot_roll});
        draw_note(page.display(), page.note(), testing::kInk);
    }
    int row(int step) const { return nearest(staff_y(step)); }
    // Ink rows in one column, between two rows.
    std::set<int> ink_rows(int x, int from, int to) const {
        std::set<int> rows;
        for (int y = from; y <= to; ++y) {
            if (page.ink_at(x, y)) rows.insert(y);
        }
        return rows;
    }

    testing::CardPage page;
};

TEST_F(Note, WholeNotesAreHollowHeadsWithoutStem) {
    draw(5, 0, 0, true);
    auto whole = page.pixels();
    draw(5, 1, 0, true);
    EXPECT_EQ(page.pixels(), whole);
    // The top line runs through the hollow head; above and below it is white.
    EXPECT_TRUE(page.ink_at(250, 60));
    EXPECT_FALSE(page.ink_at(250, 57));
    EXPECT_FALSE(page.ink_at(250, 63));
    EXPECT_TRUE(page.ink_at(250, 50));  // top and bottom of the outline
    EXPECT_TRUE(page.ink_at(250, 70));
    // No stem: right of the head only its outline and the staff lines.
    EXPECT_EQ(ink_rows(264, 0, 199), (std::set<int>{58, 59, 60, 61, 62, 80, 100, 120, 140}));
}

TEST_F(Note, QuarterOnALineIsFilledOnBothSidesOfIt) {
    for (int step : {5, 7, 9, 11, 13}) {
        draw(step, 3, 0, true);
        int y = row(step);
        for (int dy = -10; dy <= 10; ++dy) EXPECT_TRUE(page.ink_at(250, y + dy)) << step;
        for (int dx = -13; dx <= 13; ++dx) {
            EXPECT_TRUE(page.ink_at(250 + dx, y - 2)) << step << " " << dx;
            EXPECT_TRUE(page.ink_at(250 + dx, y + 2)) << step << " " << dx;
        }
    }
}

TEST_F(Note, QuarterOnALedgerLineIsFilledAndCrossed) {
    for (int step : {1, 17}) {
        draw(step, 3);
        int y = row(step);
        for (int dy = -10; dy <= 10; ++dy) EXPECT_TRUE(page.ink_at(250, y + dy)) << step;
        EXPECT_TRUE(page.ink_at(230, y));  // the ledger line reaches past the head
        EXPECT_TRUE(page.ink_at(270, y));
    }
    draw(17, 0);  // a hollow head: the ledger line crosses its white inside
    EXPECT_TRUE(page.ink_at(250, 179));
    EXPECT_FALSE(page.ink_at(250, 175));
}

TEST_F(Note, StemsGoUpFromTheMiddleLineDown) {
    draw(8, 2);  // the space above the middle line: down, on the left
    std::set<int> stem;
    for (int y = 90; y <= 160; ++y) stem.insert(y);
    EXPECT_EQ(ink_rows(235, 0, 199), stem);
    EXPECT_TRUE(ink_rows(264, 0, 199).size() < 10);
    draw(9, 2);  // the middle line: up, on the right
    EXPECT_TRUE(page.ink_at(264, 30));
    EXPECT_FALSE(page.ink_at(264, 29));
    EXPECT_TRUE(ink_rows(235, 0, 199).size() < 10);
}

TEST_F(Note, FlagsSitAtTheEndOfTheStem) {
    draw(12, 4);                        // stem up from 130 to 60
    EXPECT_TRUE(page.ink_at(264, 75));  // the flag leaves the stem
    EXPECT_TRUE(page.ink_at(279, 90));
    EXPECT_FALSE(page.ink_at(279, 60));
    draw(3, 4);  // stem down from 40 to 110
    EXPECT_TRUE(page.ink_at(236, 95));
    EXPECT_TRUE(page.ink_at(248, 81));
    EXPECT_FALSE(page.ink_at(248, 110));
}

TEST_F(Note, DoubleFlagsTwentyPixelsApart) {
    draw(8, 5);  // stem down: its end is row 160, the lowest ink of the note
    EXPECT_EQ(*ink_rows(235, 0, 199).rbegin(), 160);
    int lowest = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (page.ink_at(x, y)) lowest = y;
        }
    }
    EXPECT_EQ(lowest, 160);
    // Each flag's filled root on the stem: the nearer one 20 pixels above the other.
    draw(12, 5);
    int y = row(12);
    EXPECT_TRUE(page.ink_at(265, y - 63));
    EXPECT_TRUE(page.ink_at(265, y - 43));
}

TEST_F(Note, DotsMoveOffTheLines) {
    struct Case {
        int step;
        int x, y;
    };
    for (Case c : {Case{5, 274, 68}, Case{13, 274, 132}, Case{10, 274, 110}, Case{1, 274, 28},
                   Case{17, 274, 171}}) {
        draw(c.step, 0, 3);
        // A solid dot 5 pixels across around its centre.
        for (int dx = -2; dx <= 2; ++dx) EXPECT_TRUE(page.ink_at(c.x + dx, c.y)) << c.step;
        EXPECT_FALSE(page.ink_at(c.x - 3, c.y)) << c.step;
        EXPECT_FALSE(page.ink_at(c.x + 3, c.y)) << c.step;
        EXPECT_FALSE(page.ink_at(c.x, c.y - 3)) << c.step;
        EXPECT_FALSE(page.ink_at(c.x, c.y + 3)) << c.step;
    }
    draw(10, 0, 4);  // no dot for another roll
    EXPECT_FALSE(page.ink_at(274, 110));
}

TEST_F(Note, LedgerLinesOfEveryStep) {
    const std::set<int> rows[19] = {{20, 40}, {20, 40}, {40},  {40},       {},        {}, {},
                                    {},       {},       {},    {},         {},        {}, {},
                                    {},       {160},    {160}, {179, 159}, {179, 159}};
    for (int step = 0; step <= 18; ++step) {
        draw(step, 0);
        // Only ledger lines reach 20 pixels either side of the head's centre.
        std::set<int> found;
        for (int y = 0; y < 200; ++y) {
            if (page.ink_at(230, y) && page.ink_at(270, y)) found.insert(y);
            EXPECT_EQ(page.ink_at(229, y), false);
            EXPECT_EQ(page.ink_at(271, y), false);
        }
        EXPECT_EQ(found, rows[step]) << "step " << step;
    }
}

TEST_F(Note, HighestNoteTouchesTheTopOfTheScreen) {
    draw(0, 0);
    EXPECT_TRUE(page.ink_at(250, 0));
    EXPECT_TRUE(page.ink_at(250, 20));
}

}  // namespace
}  // namespace vmf
