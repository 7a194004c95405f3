#include "staff/clef.h"

#include <gtest/gtest.h>

#include "staff/card_page.h"
#include "staff/staff.h"

namespace vmf {
namespace {

class Clef : public ::testing::Test {
protected:
    // The page with the staff, before and after the clef.
    void draw(int clef) {
        draw_staff(page.display(), testing::kInk);
        staff_only = page.pixels();
        draw_clef(page.display(), vmf::Clef(clef), testing::kInk);
    }
    bool white(int x, int y) const { return page.pixel(x, y) == 15; }

    testing::CardPage page;
    std::vector<uint8_t> staff_only;
};

// A fill that escapes its outline floods a band of the page between two
// staff lines; every change must stay within the clef's own area.
TEST_F(Clef, TrebleFillsStayInsideTheClef) {
    draw(treble_clef);
    EXPECT_TRUE(testing::CardPage::changes_inside(staff_only, page.pixels(), 12, 38, 64, 168));
}

TEST_F(Clef, TrebleShape) {
    draw(treble_clef);
    EXPECT_TRUE(page.ink_at(34, 161));  // the ball at the foot is solid
    EXPECT_TRUE(page.ink_at(31, 159));
    EXPECT_TRUE(page.ink_at(18, 110));  // the thick left side of the body
    EXPECT_TRUE(page.ink_at(58, 120));  // the thick right side of the spiral
    EXPECT_TRUE(page.ink_at(42, 43));   // the top of the loop
    EXPECT_TRUE(white(36, 125));        // inside the spiral
    EXPECT_TRUE(white(36, 115));
    EXPECT_TRUE(white(45, 50));   // inside the loop
    EXPECT_TRUE(white(25, 150));  // left of the spine below the staff
}

TEST_F(Clef, BassFillsStayInsideTheClef) {
    draw(bass_clef);
    EXPECT_TRUE(testing::CardPage::changes_inside(staff_only, page.pixels(), 0, 60, 64, 135));
}

TEST_F(Clef, BassShape) {
    draw(bass_clef);
    for (int dy : {-2, 0, 2}) {
        EXPECT_TRUE(page.ink_at(60, 70 + dy));  // the two dots are solid
        EXPECT_TRUE(page.ink_at(60, 90 + dy));
    }
    EXPECT_TRUE(white(60, 76));  // and apart
    EXPECT_TRUE(white(60, 84));
    EXPECT_TRUE(page.ink_at(17, 82));  // the ball
    EXPECT_TRUE(page.ink_at(47, 80));  // the thick stroke right of the ball
    EXPECT_TRUE(page.ink_at(45, 100));
    EXPECT_TRUE(white(30, 75));  // under the arch
    EXPECT_TRUE(white(30, 105));
}

TEST_F(Clef, AnyClefOtherThanTrebleIsBass) {
    draw(bass_clef);
    auto bass = page.pixels();
    page.clear_page();
    draw(7);
    EXPECT_EQ(page.pixels(), bass);
}

}  // namespace
}  // namespace vmf
