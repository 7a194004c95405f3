#include "saver/saver_note.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

namespace vmf {
namespace {

constexpr int kBackground = 250;  // a colour no figure of ramps 0 to 6 uses

constexpr SaverNoteKind kAllKinds[] = {
    SaverNoteKind::plain_head,       SaverNoteKind::stem_up,   SaverNoteKind::stem_down,
    SaverNoteKind::flag_up,          SaverNoteKind::flag_down, SaverNoteKind::double_flag_up,
    SaverNoteKind::double_flag_down,
};

int ramp_base(int ramp) { return 32 * ramp - 1; }

// What a colour number shows under the saver's palette, as 6-bit red, green,
// blue: eight ramps of 32 shades (red, magenta, blue, yellow, green, cyan,
// grey, grey); shade step m (1 darkest) is floor(ln(m + 1) x 18).
using Rgb = std::array<int, 3>;
Rgb saver_rgb(int colour) {
    constexpr Rgb kRampMix[8] = {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {1, 1, 0},
                                 {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    const int shade = int(std::floor(std::log(double(colour % 32 + 2)) * 18));
    const Rgb& mix = kRampMix[colour / 32];
    return {mix[0] * shade, mix[1] * shade, mix[2] * shade};
}
// The figures' two fixed colours: the darkest grey and a dark red.
constexpr Rgb kDarkGrey{12, 12, 12};
constexpr Rgb kDarkRed{19, 0, 0};

std::set<Rgb> rgb_of(const std::set<int>& colours) {
    std::set<Rgb> out;
    for (int c : colours) out.insert(saver_rgb(c));
    return out;
}

// A 256-colour screen painted in a colour no figure uses, so every pixel a
// figure sets shows, colour 0 included.
Display saver_screen() {
    Display d;
    d.set_display_mode(DisplayMode::low256);
    d.fill_box({0, 0}, {319, 199}, kBackground);
    return d;
}

std::set<int> colours_drawn(const Display& d) {
    std::set<int> colours;
    for (uint8_t c : d.pixels()) {
        if (c != kBackground) colours.insert(c);
    }
    return colours;
}

// The rings are drawn from the centre outwards, each darker than the last, so
// the shifted rings of radius 1 and 2 cover the two brightest steps: the centre
// shows step 18, the rim step 1 (colour 0 of ramp 0, which is red, not black).
TEST(SaverNote, AHeadOfRampZeroIsShadedInColoursZeroToSeventeen) {
    Display d = saver_screen();
    draw_saver_note(d, 160, 100, ramp_base(0), SaverNoteKind::plain_head);
    std::set<int> expected;
    for (int c = 0; c <= 17; ++c) expected.insert(c);
    EXPECT_EQ(colours_drawn(d), expected);
    EXPECT_EQ(d.pixel(160, 100), 17) << "step 18 at the centre";
    EXPECT_EQ(d.pixel(141, 100), 0) << "step 1 at the left rim (radius 19)";
    EXPECT_EQ(d.pixel(180, 101), 0) << "step 1 at the right rim of the shifted ring";
    EXPECT_EQ(d.pixel(140, 100), kBackground);
    EXPECT_EQ(d.pixel(181, 101), kBackground);
    EXPECT_EQ(d.pixel(160, 90), 0) << "aspect 0.5: half as high as wide";
    EXPECT_EQ(d.pixel(160, 89), kBackground);
}

TEST(SaverNote, EveryRampKeepsItsHeadInItsOwnFirstTwentySteps) {
    for (int ramp = 0; ramp < 8; ++ramp) {
        Display d = saver_screen();
        draw_saver_note(d, 160, 100, ramp_base(ramp), SaverNoteKind::plain_head);
        std::set<int> colours = colours_drawn(d);
        EXPECT_EQ(*colours.begin(), 32 * ramp) << "ramp " << ramp;
        EXPECT_EQ(*colours.rbegin(), 32 * ramp + 17) << "ramp " << ramp;
    }
}

TEST(SaverNote, StemBodiesAreDarkGreyWithABrighteningMiddleColumn) {
    const int b = ramp_base(2);
    Display up = saver_screen();
    draw_saver_note(up, 160, 100, b, SaverNoteKind::stem_up);
    // xs = 180: the body is x 178..180 from y - 2 to y - 64, the middle column x 179.
    for (int y : {98, 70, 36}) {
        EXPECT_EQ(saver_rgb(up.pixel(178, y)), kDarkGrey) << y;
        EXPECT_EQ(saver_rgb(up.pixel(180, y)), kDarkGrey) << y;
    }
    EXPECT_EQ(saver_rgb(up.pixel(179, 36)), kDarkGrey)
        << "the body reaches y - 64, the column y - 63";
    EXPECT_EQ(up.pixel(179, 35), kBackground);
    EXPECT_EQ(up.pixel(179, 37), b + 6);
    EXPECT_EQ(up.pixel(179, 90), b + 6);
    EXPECT_EQ(up.pixel(179, 92), b + 5);
    EXPECT_EQ(up.pixel(179, 93), b + 4);
    EXPECT_EQ(up.pixel(179, 96), b + 3);
    EXPECT_EQ(up.pixel(179, 99), b + 2);
    EXPECT_EQ(up.pixel(181, 70), kBackground);

    Display down = saver_screen();
    draw_saver_note(down, 160, 100, b, SaverNoteKind::stem_down);
    // xs = 141: the body is x 141..143 from y + 3 to y + 64, the middle column x 142.
    for (int y : {103, 130, 164}) {
        EXPECT_EQ(saver_rgb(down.pixel(141, y)), kDarkGrey) << y;
        EXPECT_EQ(saver_rgb(down.pixel(143, y)), kDarkGrey) << y;
    }
    EXPECT_EQ(down.pixel(142, 163), b + 6);
    EXPECT_EQ(saver_rgb(down.pixel(142, 164)), kDarkGrey);
    EXPECT_EQ(down.pixel(142, 108), b + 4);
    EXPECT_EQ(down.pixel(142, 105), b + 3);
    EXPECT_EQ(down.pixel(142, 102), b + 2);
}

// What a figure adds to its stem, split into what follows the ramp and what
// stays the same whatever the ramp.
TEST(SaverNote, FlagEdgesAreDarkGreyWhateverTheRamp) {
    struct Case {
        SaverNoteKind kind;
        bool has_dark_red;
    };
    for (Case c : {Case{SaverNoteKind::flag_up, true}, Case{SaverNoteKind::flag_down, true},
                   Case{SaverNoteKind::double_flag_up, false},
                   Case{SaverNoteKind::double_flag_down, false}}) {
        Display a = saver_screen();
        Display b = saver_screen();
        draw_saver_note(a, 160, 100, ramp_base(1), c.kind);
        draw_saver_note(b, 160, 100, ramp_base(4), c.kind);
        std::set<int> fixed;
        for (size_t i = 0; i < a.pixels().size(); ++i) {
            int ca = a.pixels()[i], cb = b.pixels()[i];
            if (ca == cb) {
                if (ca != kBackground) fixed.insert(ca);
            } else {
                EXPECT_EQ(ca - ramp_base(1), cb - ramp_base(4)) << "pixel " << i;
            }
        }
        std::set<Rgb> expected = {kDarkGrey};
        if (c.has_dark_red) expected.insert(kDarkRed);
        EXPECT_EQ(rgb_of(fixed), expected) << static_cast<int>(c.kind);
    }
}

TEST(SaverNote, FlagsUseOnlyTheSixthStepBesideTheFixedColours) {
    const int b = ramp_base(3);
    for (auto [kind, stem] :
         {std::pair{SaverNoteKind::flag_up, SaverNoteKind::stem_up},
          std::pair{SaverNoteKind::flag_down, SaverNoteKind::stem_down},
          std::pair{SaverNoteKind::double_flag_up, SaverNoteKind::stem_up},
          std::pair{SaverNoteKind::double_flag_down, SaverNoteKind::stem_down}}) {
        Display with_flag = saver_screen();
        Display stem_only = saver_screen();
        draw_saver_note(with_flag, 160, 100, b, kind);
        draw_saver_note(stem_only, 160, 100, b, stem);
        std::set<int> added;
        for (size_t i = 0; i < with_flag.pixels().size(); ++i) {
            if (with_flag.pixels()[i] != stem_only.pixels()[i]) added.insert(with_flag.pixels()[i]);
        }
        EXPECT_FALSE(added.empty());
        for (int c : added) {
            EXPECT_TRUE(c == b + 6 || saver_rgb(c) == kDarkGrey || saver_rgb(c) == kDarkRed)
                << static_cast<int>(kind) << ": colour " << c;
        }
    }
}

TEST(SaverNote, TheSecondFlagOfADoubleFlagSitsTwentyPixelsFurtherOut) {
    for (auto [kind, shift] : {std::pair{SaverNoteKind::double_flag_up, -20},
                               std::pair{SaverNoteKind::double_flag_down, +20}}) {
        Display d = saver_screen();
        draw_saver_note(d, 160, 100, ramp_base(0), kind);
        // Each flag body is seven lines from the stem; its inner end lies on them.
        const int xs = shift < 0 ? 180 : 143;
        const int body_y = shift < 0 ? 100 - 38 : 100 + 38;
        EXPECT_EQ(d.pixel(xs, body_y), ramp_base(0) + 6) << static_cast<int>(kind);
        EXPECT_EQ(d.pixel(xs, body_y + shift), ramp_base(0) + 6) << static_cast<int>(kind);
    }
}

// Near an edge a figure is the visible part of the same figure drawn in the
// middle of the screen: nothing wraps round to the other side or the next row.
TEST(SaverNote, FiguresAtTheEdgesAreClipped) {
    struct Centre {
        int x, y;
    };
    const Centre centres[] = {{320, 100}, {0, 100}, {160, 200}, {160, 0},
                              {320, 200}, {0, 0},   {320, 0},   {319, 199}};
    for (SaverNoteKind kind : kAllKinds) {
        Display reference = saver_screen();
        draw_saver_note(reference, 160, 100, ramp_base(5), kind);
        for (Centre c : centres) {
            Display d = saver_screen();
            draw_saver_note(d, c.x, c.y, ramp_base(5), kind);
            int mismatches = 0;
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 320; ++x) {
                    int rx = x - c.x + 160, ry = y - c.y + 100;
                    int want = (rx >= 0 && rx < 320 && ry >= 0 && ry < 200)
                                   ? reference.pixel(rx, ry)
                                   : kBackground;
                    if (d.pixel(x, y) != want) ++mismatches;
                }
            }
            EXPECT_EQ(mismatches, 0)
                << "kind " << static_cast<int>(kind) << " at " << c.x << "," << c.y;
        }
    }
}

}  // namespace
}  // namespace vmf
