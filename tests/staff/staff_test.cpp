/*
 * Checks the staff's pixels and the step-to-row mapping that the notes rest on. The tests draw on
 * a fresh CardPage and read single pixels back, first for the bare staff, then for staff_y and a
 * note head placed by it. The last test compares the page before and after a second draw_staff.
 */
#include "staff/staff.h"

#include <gtest/gtest.h>

#include "staff/card_page.h"
#include "staff/note.h"

namespace vmf {
namespace {

bool is_staff_line_row(int y) { return y >= 60 && y <= 140 && y % 20 == 0; }

TEST(Staff, FiveLinesAndTheBar) {
    testing::CardPage page;
    draw_staff(page.display(), testing::kInk);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            bool line = is_staff_line_row(y) && x >= 1;
            // Two columns wide, so column 1 belongs to both bar and lines, while column 0 stays
            // blank.
            bool bar = (x == 1 || x == 2) && y >= 60 && y <= 140;
            EXPECT_EQ(page.ink_at(x, y), line || bar) << x << ", " << y;
        }
    }
}

TEST(Staff, PixelRowOfEveryStep) {
    // Ten rows a step up to step 16; steps 17 and 18 round to one row less, 179 and 189 instead of
    // 180 and 190.
    const int rows[19] = {10,  20,  30,  40,  50,  60,  70,  80,  90, 100,
                          110, 120, 130, 140, 150, 160, 170, 179, 189};
    for (int step = 0; step <= 18; ++step) EXPECT_EQ(nearest(staff_y(step)), rows[step]) << step;
}

TEST(Staff, NoteAtStepSeventeenIsCentredOnRow179) {
    testing::CardPage page;
    page.set_card({treble_clef, 17, c_key, 0, 3, 0});
    draw_note_head(page.display(), page.note(), testing::kInk);
    // The head is 21 pixels high: rows 169 to 189 in its centre column.
    EXPECT_FALSE(page.ink_at(250, 168));
    EXPECT_TRUE(page.ink_at(250, 169));
    EXPECT_TRUE(page.ink_at(250, 189));
    EXPECT_FALSE(page.ink_at(250, 190));
}

// The second staff of a card only closes the lines through the signs and the
// note; everything else stays as it was drawn.
TEST(Staff, SecondStaffMakesTheLinesContinuous) {
    for (int kind : {sharp_key, flat_key}) {
        testing::CardPage page;
        // Step 13 puts the head on the bottom line, and seven signs, a double flag and a dot give
        // the lines many marks to cross.
        page.draw_card_marks({treble_clef, 13, kind, 7, 5, 3});
        auto before = page.pixels();
        draw_staff(page.display(), testing::kInk);
        auto after = page.pixels();
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                if (is_staff_line_row(y) && x >= 1) {
                    EXPECT_TRUE(page.ink_at(x, y)) << x << ", " << y;
                } else {
                    EXPECT_EQ(after[size_t(y * 320 + x)], before[size_t(y * 320 + x)])
                        << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vmf
