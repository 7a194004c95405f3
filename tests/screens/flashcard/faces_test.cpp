#include "screens/flashcard/faces.h"

#include <gtest/gtest.h>

#include <vector>

#include "flashcard_fixture.h"
#include "screens/flashcard/card_flow.h"

namespace vmf {
namespace {

using test::TestProgram;

constexpr int kInk = 0;
constexpr int kBlue = 1;
constexpr int kLightBlue = 9;
constexpr int kYellow = 14;

// A card whose head sits on the middle staff line (step 9, row 100), so the
// faces must fill both halves of it.
void draw_line_card(Program& p) {
    test::enter_practice_mode(p);
    test::choose_card(p.state, {.step = 9});
    p.dev.mouse_hide();
    draw_card_screen(p);
}

struct FaceRun {
    explicit FaceRun(const char* script) : t(script) {}
    TestProgram t;
    int cx = test::kHeadColumn;
    int cy = test::head_row(9);
    int at(const Picture& pic, int dx, int dy) const { return pic.pixel(cx + dx, cy + dy); }
};

TEST(FlashcardFaces, RightAnswerIsExactLetterAndAccidental) {
    struct Case {
        const char* card_letter;
        const char* card_accidental;
        const char* clicked_letter;
        const char* clicked_accidental;
        bool right;
    };
    const Case cases[] = {
        {"C", " ", "C", " ", true},  {"F", "#", "F", "#", true},
        {"F", "#", "F", " ", false},  // the natural letter of a sharpened note
        {"F", "#", "G", "b", false},  // its enharmonic twin
        {"B", "b", "A", "#", false}, {"E", " ", "F", "b", false},
        {"C", " ", " ", " ", false},  // a gap between boxes
        {"C", " ", "C", "#", false},
    };
    for (const Case& c : cases) {
        SessionState s;
        s.card_letter = c.card_letter;
        s.card_accidental = c.card_accidental;
        s.clicked_letter = c.clicked_letter;
        s.clicked_accidental = c.clicked_accidental;
        EXPECT_EQ(answer_is_right(s), c.right) << c.card_letter << c.card_accidental << " answered "
                                               << c.clicked_letter << c.clicked_accidental;
    }
}

TEST(FlashcardFaces, HappyFaceIsYellowAndWinks) {
    // The first pause ends at one tick (about 0.055 s), the second at two.
    FaceRun f("wait 0.08\nshot wink\nwait 5");
    ASSERT_TRUE(f.t.run_until_closed([](Program& p) {
        draw_line_card(p);
        p.state.clicked_letter = p.state.card_letter;
        p.state.clicked_accidental = p.state.card_accidental;
        judge_answer(p);
    }));
    const Picture end = f.t.picture();
    // The head is solid yellow across the staff line, outlined in ink.
    for (auto [dx, dy] : {std::pair{-10, 0}, {10, 0}, {0, -7}, {-11, 2}, {9, -4}, {0, 8}}) {
        EXPECT_EQ(f.at(end, dx, dy), kYellow) << dx << ", " << dy;
    }
    EXPECT_EQ(f.at(end, -14, 0), kInk);
    EXPECT_EQ(f.at(end, 14, 0), kInk);
    EXPECT_EQ(f.at(end, -16, 0), kInk);  // the staff line outside the face is kept
    // Both eyes are open at the end: two whole blue boxes.
    EXPECT_EQ(test::count_colour(end, f.cx - 6, f.cy - 4, f.cx - 3, f.cy - 2, kBlue), 12);
    EXPECT_EQ(test::count_colour(end, f.cx + 3, f.cy - 4, f.cx + 6, f.cy - 2, kBlue), 12);
    EXPECT_EQ(f.at(end, 0, 4), kBlue);   // mouth
    EXPECT_EQ(f.at(end, -1, 1), kBlue);  // nose
    // Mid-wink the left eye is one line and the right one narrowed.
    const Picture& wink = f.t.shot("wink");
    EXPECT_EQ(test::count_colour(wink, f.cx - 6, f.cy - 4, f.cx - 3, f.cy - 2, kBlue), 4);
    EXPECT_EQ(test::count_colour(wink, f.cx + 3, f.cy - 4, f.cx + 6, f.cy - 2, kBlue), 8);
    ASSERT_EQ(f.t.trace("judge").size(), 1u);
    EXPECT_EQ(f.t.trace("judge")[0]["right"], true);
}

TEST(FlashcardFaces, SadFaceIsLightBlueAndEndsInTearStateB) {
    FaceRun f("wait 0.08\nshot tears_a\nwait 5");
    ASSERT_TRUE(f.t.run_until_closed([](Program& p) {
        draw_line_card(p);
        p.state.clicked_letter = "A";
        p.state.clicked_accidental = "#";
        judge_answer(p);
    }));
    const Picture end = f.t.picture();
    for (auto [dx, dy] : {std::pair{-10, 0}, {10, 0}, {0, -7}, {0, 8}, {4, 1}}) {
        EXPECT_EQ(f.at(end, dx, dy), kLightBlue) << dx << ", " << dy;
    }
    EXPECT_EQ(f.at(end, -4, -3), kInk);  // eyes
    EXPECT_EQ(f.at(end, 6, -2), kInk);   // a drooping eye corner
    EXPECT_EQ(f.at(end, 6, 6), kInk);    // a mouth corner turned down
    // Tear state B, both cheeks; state A is its negative.
    // The dots run down each cheek from the row above the centre to row 5,
    // 7 pixels out and from row 3 on 8; in state B every even row is ink. The
    // trembling line under the mouth (row 6, the middle three) is ink in B.
    struct Dot {
        int dx, dy, state_b;
    };
    std::vector<Dot> dots;
    for (int dy = -1; dy <= 5; ++dy) {
        dots.push_back({dy < 3 ? 7 : 8, dy, dy % 2 == 0 ? kInk : kLightBlue});
    }
    dots.push_back({0, 6, kInk});
    dots.push_back({1, 6, kInk});
    const Picture& a = f.t.shot("tears_a");
    for (const Dot& d : dots) {
        const int state_a = d.state_b == kInk ? kLightBlue : kInk;
        EXPECT_EQ(f.at(end, d.dx, d.dy), d.state_b) << d.dx << ", " << d.dy;
        EXPECT_EQ(f.at(end, -d.dx, d.dy), d.state_b) << -d.dx << ", " << d.dy;
        EXPECT_EQ(f.at(a, d.dx, d.dy), state_a) << d.dx << ", " << d.dy;
        EXPECT_EQ(f.at(a, -d.dx, d.dy), state_a) << -d.dx << ", " << d.dy;
    }
    ASSERT_EQ(f.t.trace("judge").size(), 1u);
    EXPECT_EQ(f.t.trace("judge")[0]["right"], false);
    EXPECT_EQ(f.t.trace("judge")[0]["letter"], "A");
    EXPECT_EQ(f.t.trace("judge")[0]["accidental"], "#");
}

}  // namespace
}  // namespace vmf
