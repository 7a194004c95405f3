#include "staff/keyboard.h"

#include <gtest/gtest.h>

#include <set>

#include "staff/card_page.h"

namespace vmf {
namespace {

// The piano's pattern: a black key between every two neighbouring white keys
// except after E and after B. Boundary b is the left edge of white key b,
// counted from the left; the white key left of it sounds position 32 - b
// (position 31 is the leftmost key, and the letters repeat every 7 positions:
// (position + 1) mod 7 is 0 F, 1 E, 2 D, 3 C, 4 B, 5 A, 6 G).
bool has_black_key(int boundary) {
    const int left_white = (32 - boundary + 1) % 7;
    return left_white != 1 && left_white != 4;  // not E, not B
}

class Keyboard : public ::testing::TestWithParam<int> {
protected:
    testing::CardPage page;
};

TEST_P(Keyboard, Geometry) {
    int shift = GetParam();
    int s = 40 * shift;
    auto before = page.pixels();
    draw_keyboard(page.display(), testing::black_keys(), shift, testing::kInk);
    EXPECT_TRUE(
        testing::CardPage::changes_inside(before, page.pixels(), 12, 136 + s, 308, 197 + s));
    // The frame: blue outside, green inside it.
    EXPECT_EQ(page.pixel(12, 136 + s), 1);
    EXPECT_EQ(page.pixel(308, 197 + s), 1);
    EXPECT_EQ(page.pixel(13, 150 + s), 1);
    EXPECT_EQ(page.pixel(14, 138 + s), 2);
    EXPECT_EQ(page.pixel(306, 195 + s), 2);
    EXPECT_EQ(page.pixel(15, 190 + s), 2);
    for (int b = 0; b <= 32; ++b) {
        int line = 16 + 9 * b;
        for (int y = 140; y <= 193; ++y) EXPECT_TRUE(page.ink_at(line, y + s)) << b;
        if (b < 32) {
            // The white key right of the boundary, below the black keys.
            EXPECT_EQ(page.pixel(line + 4, 180 + s), 15) << b;
        }
        // A black key is 5 pixels wide and reaches down to row 168.
        bool black = has_black_key(b);
        int left = b == 0 ? line : line - 2;
        for (int x = left; x <= line + 2; ++x) {
            EXPECT_EQ(page.ink_at(x, 150 + s), black || x == line) << b << " " << x;
            EXPECT_EQ(page.ink_at(x, 168 + s), black || x == line) << b << " " << x;
            EXPECT_EQ(page.ink_at(x, 169 + s), x == line) << b << " " << x;
        }
    }
    EXPECT_EQ(page.pixel(15, 150 + s), 2);  // the edge key shows only its right part
}

// Home height for the hint, 40 pixels higher for the note range screen.
INSTANTIATE_TEST_SUITE_P(BothHeights, Keyboard, ::testing::Values(0, -1), [](const auto& info) {
    return std::string(info.param == 0 ? "HintHeight" : "RangeScreenHeight");
});

TEST(KeyboardHeights, RaisedKeyboardIsTheHomeOneFortyPixelsHigher) {
    testing::CardPage home, raised;
    draw_keyboard(home.display(), testing::black_keys(), 0, testing::kInk);
    draw_keyboard(raised.display(), testing::black_keys(), -1, testing::kInk);
    for (int y = 136; y <= 197; ++y) {
        for (int x = 0; x < 320; ++x) EXPECT_EQ(raised.pixel(x, y - 40), home.pixel(x, y));
    }
}

// The key a note is played on, from music theory: the white key of its
// letter, or the black key beside it; E sharp, B sharp, F flat and C flat
// fall on the neighbouring white key.
struct PianoKey {
    bool black;
    int index;  // white key k, or black key on boundary b
};

PianoKey key_of(StaffPosition position, char accidental) {
    int k = 31 - position;
    char letter = "DCBAGFE"[(position - 1) % 7];
    if (accidental == '#') {
        if (letter == 'E' || letter == 'B') return {false, k + 1};
        return {true, k + 1};
    }
    if (accidental == 'b') {
        if (letter == 'F' || letter == 'C') return {false, k - 1};
        return {true, k};
    }
    return {false, k};
}

TEST(KeyAnchor, FingertipLiesOnTheNotesKey) {
    for (StaffPosition position = 1; position <= 31; ++position) {
        for (char accidental : {' ', '#', 'b'}) {
            HandAnchor a = key_anchor(position, std::string(1, accidental));
            PianoKey key = key_of(position, accidental);
            int tip = a.y0 - 4;
            if (key.black) {
                int b = key.index;
                EXPECT_TRUE(has_black_key(b)) << position << accidental;
                EXPECT_GE(a.x0, 9 * b + 14) << position << accidental;
                EXPECT_LE(a.x0 + 1, 9 * b + 18) << position << accidental;
                EXPECT_EQ(tip, 162) << position << accidental;
            } else {
                EXPECT_GT(a.x0, 16 + 9 * key.index) << position << accidental;
                EXPECT_LT(a.x0 + 1, 25 + 9 * key.index) << position << accidental;
                EXPECT_EQ(tip, 177) << position << accidental;
            }
        }
    }
}

TEST(KeyAnchor, Examples) {
    EXPECT_EQ(key_anchor(16, " "), (HandAnchor{155, 181}));  // middle C
    EXPECT_EQ(key_anchor(1, "#"), (HandAnchor{294, 166}));   // D6 sharp, the last black key
    EXPECT_EQ(key_anchor(31, "b"), (HandAnchor{15, 166}));   // B1 flat, at the left edge
    EXPECT_EQ(key_anchor(14, "#"), (HandAnchor{182, 181}));  // E4 sharp is F4
    EXPECT_EQ(key_anchor(16, "b"), (HandAnchor{146, 181}));  // C4 flat is B3
}

TEST(Hand, DrawnAtItsAnchor) {
    for (HandAnchor a : {key_anchor(16, " "), key_anchor(1, "#"), key_anchor(31, "b"),
                         key_anchor(14, "#"), key_anchor(16, "b")}) {
        testing::CardPage page;
        draw_keyboard(page.display(), testing::black_keys(), 0, testing::kInk);
        auto keyboard = page.pixels();
        draw_hand(page.display(), a);
        EXPECT_TRUE(testing::CardPage::changes_inside(keyboard, page.pixels(), a.x0 - 3, a.y0 - 4,
                                                      a.x0 + 7, a.y0 + 12));
        EXPECT_EQ(page.pixel(a.x0, a.y0), 6);      // the blue point is covered
        EXPECT_EQ(page.pixel(a.x0, a.y0 - 4), 6);  // the fingertip
        EXPECT_EQ(page.pixel(a.x0 + 1, a.y0 - 4), 6);
        EXPECT_NE(page.pixel(a.x0 + 2, a.y0 - 4), 6);
        EXPECT_NE(page.pixel(a.x0 - 1, a.y0 - 4), 6);
        EXPECT_EQ(page.pixel(a.x0 - 3, a.y0 + 6), 6);  // palm and wrist
        EXPECT_EQ(page.pixel(a.x0 + 6, a.y0 + 12), 6);
        EXPECT_NE(page.pixel(a.x0 - 2, a.y0 + 12), 6);
    }
}

}  // namespace
}  // namespace vmf
