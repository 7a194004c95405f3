#include "staff/key_signature.h"

#include <gtest/gtest.h>

#include <cmath>

#include "staff/card_page.h"
#include "staff/clef.h"
#include "staff/staff.h"

namespace vmf {
namespace {

// The signs stand as music writes them, 18 pixels apart from x = 83. A staff
// step is 10 pixels (the lines are 20 apart, the top one at y = 60). Each sharp
// is a fifth above the last (4 steps up), brought an octave (7 steps) down when
// it would rise above the treble's G on the top space (y 50): F C G D A E B
// from the top line's F. Each flat is a fourth above the last (3 steps up),
// brought an octave down above the treble's E (y 70): B E A D G C F from the
// middle line's B. In the bass clef every sign stands two steps lower.
TEST(KeySignature, PlacesOfTheSignsFollowTheCircleOfFifths) {
    int sharp_y = 60;
    int flat_y = 100;
    for (int k = 1; k <= 7; ++k) {
        if (k > 1) {
            sharp_y -= 40;
            if (sharp_y < 50) sharp_y += 70;
            flat_y -= 30;
            if (flat_y < 70) flat_y += 70;
        }
        const float x = static_cast<float>(83 + 18 * (k - 1));
        EXPECT_EQ(sharp_sign_place(treble_clef, k).x, x) << k;
        EXPECT_EQ(flat_sign_place(treble_clef, k).x, x) << k;
        EXPECT_EQ(sharp_sign_place(treble_clef, k).y, sharp_y) << "sharp " << k;
        EXPECT_EQ(sharp_sign_place(bass_clef, k).y, sharp_y + 20) << "sharp " << k;
        EXPECT_EQ(flat_sign_place(treble_clef, k).y, flat_y) << "flat " << k;
        EXPECT_EQ(flat_sign_place(bass_clef, k).y, flat_y + 20) << "flat " << k;
    }
}

// Each bar of a sharp is solid between its two edges, in every column and in
// every part the vertical strokes and staff lines cut it into.
void expect_solid_bars(const testing::CardPage& page, Point at) {
    int x = nearest(at.x), y = nearest(at.y);
    for (int dx = -9; dx <= 9; ++dx) {
        float rise = static_cast<float>(dx + 9) / 3.0f;  // the bars rise 6 pixels over 18
        for (int bar_top : {-8, 11}) {
            int top = y + static_cast<int>(std::lround(bar_top - rise));
            int bottom = top + 3;
            for (int row = top; row <= bottom; ++row) {
                EXPECT_TRUE(page.ink_at(x + dx, row))
                    << "sign at " << x << ", " << y << ": hole at " << x + dx << ", " << row;
            }
        }
    }
}

TEST(KeySignature, EverySharpIsSolidOnTheStaff) {
    for (int clef : {treble_clef, bass_clef}) {
        for (int k = 1; k <= 7; ++k) {
            testing::CardPage page;
            draw_staff(page.display(), testing::kInk);
            Point at = sharp_sign_place(clef, k);
            draw_sharp_sign(page.display(), at, testing::kInk);
            expect_solid_bars(page, at);
            // The strokes run their full length.
            int x = nearest(at.x), y = nearest(at.y);
            for (int dy = -24; dy <= 27; ++dy) EXPECT_TRUE(page.ink_at(x - 5, y + dy));
            for (int dy = -27; dy <= 24; ++dy) EXPECT_TRUE(page.ink_at(x + 5, y + dy));
            EXPECT_FALSE(page.ink_at(x - 5, y + 28));
            EXPECT_FALSE(page.ink_at(x + 5, y - 28));
            // Between the bars the sign is open.
            EXPECT_EQ(page.pixel(x, y), y % 20 == 0 ? 0 : 15);
        }
    }
}

TEST(KeySignature, FlatFillsItsSideAndKeepsItsBowlWhite) {
    for (int clef : {treble_clef, bass_clef}) {
        for (int k = 1; k <= 7; ++k) {
            testing::CardPage page;
            draw_staff(page.display(), testing::kInk);
            Point at = flat_sign_place(clef, k);
            draw_flat_sign(page.display(), at, testing::kInk);
            int x = nearest(at.x), y = nearest(at.y);
            for (int dy = -35; dy <= 10; ++dy) EXPECT_TRUE(page.ink_at(x - 6, y + dy)) << dy;
            EXPECT_FALSE(page.ink_at(x - 6, y - 36));
            EXPECT_FALSE(page.ink_at(x - 6, y + 11));
            // The thick right side of the bowl.
            for (int dx = 4; dx <= 7; ++dx) EXPECT_TRUE(page.ink_at(x + dx, y - 2)) << dx;
            // Inside the bowl: white except where a staff line runs through it.
            for (int dy : {-6, -2, 1}) {
                int row = y + dy;
                bool line = row >= 60 && row <= 140 && row % 20 == 0;
                EXPECT_EQ(page.pixel(x - 1, row), line ? 0 : 15) << k << " row " << row;
            }
        }
    }
}

TEST(KeySignature, SevenFlatsInTheBassEndBelowTheStaff) {
    testing::CardPage page;
    page.set_card({bass_clef, 9, flat_key, 7, 0, 0});
    draw_key_signature(page.display(), page.clef(), page.key(), testing::kInk);
    // The last flat, F at (191, 150): its stem from row 115 to row 160.
    EXPECT_FALSE(page.ink_at(185, 114));
    EXPECT_TRUE(page.ink_at(185, 115));
    EXPECT_TRUE(page.ink_at(185, 160));
    EXPECT_FALSE(page.ink_at(185, 161));
    EXPECT_TRUE(page.ink_at(196, 148));
}

TEST(KeySignature, SevenSharpsInTheTrebleRunFromTheTopLineToTheMiddle) {
    testing::CardPage page;
    page.set_card({treble_clef, 9, sharp_key, 7, 0, 0});
    draw_key_signature(page.display(), page.clef(), page.key(), testing::kInk);
    EXPECT_TRUE(page.ink_at(78, 60 - 24));  // F's left stroke top, at (83, 60)
    EXPECT_FALSE(page.ink_at(78, 60 - 25));
    EXPECT_TRUE(page.ink_at(196, 100 - 27));  // B's right stroke top, at (191, 100)
    EXPECT_FALSE(page.ink_at(196, 100 - 28));
    EXPECT_FALSE(page.ink_at(201, 100));  // nothing right of the last sharp
}

// Only the key kind decides which signs are drawn; no count, no sign.
TEST(KeySignature, WhatDrawsNothing) {
    struct Case {
        int kind, sharps, flats;
    };
    for (Case c : {Case{c_key, 5, 5}, Case{sharp_key, 0, 6}, Case{flat_key, 6, 0}}) {
        testing::CardPage page;
        draw_staff(page.display(), testing::kInk);
        draw_clef(page.display(), treble_clef, testing::kInk);
        auto before = page.pixels();
        draw_key_signature(page.display(), treble_clef, {KeyKind(c.kind), c.sharps, c.flats},
                           testing::kInk);
        EXPECT_EQ(page.pixels(), before) << c.kind;
    }
}

TEST(KeySignature, FlatKeyIgnoresItsSharpCount) {
    testing::CardPage with, without;
    for (auto* page : {&with, &without}) page->set_card({treble_clef, 9, flat_key, 4, 0, 0});
    draw_key_signature(with.display(), treble_clef, {flat_key, 6, 4}, testing::kInk);
    draw_key_signature(without.display(), treble_clef, without.key(), testing::kInk);
    EXPECT_EQ(with.pixels(), without.pixels());
}

}  // namespace
}  // namespace vmf
