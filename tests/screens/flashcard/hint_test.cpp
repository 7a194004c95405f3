/*
 * Each scenario plays a timed script of keys and clicks against one card, middle C under the
 * treble clef, and takes shots while the hint should be up and after it should be gone. A run
 * returns false when the script ends with the card still waiting, and true when the card ended
 * first. The judge trace tells an answer that was judged from one that was merely revealed.
 */
#include "screens/flashcard/hint.h"

#include <gtest/gtest.h>

#include "flashcard_fixture.h"
#include "staff/keyboard.h"

namespace vmf {
namespace {

using test::CardScenario;
using test::shows_keyboard;
using test::shows_reveal;

// Three delay units are about 0.165 s.
TEST(FlashcardHint, ByKeyShowsTheHandThenRestoresTheScreenExactly) {
    // The key comes at 0.05 s, so the hint lasts until about 0.215 s: the shot at 0.15 s falls
    // inside it and the one at 0.35 s after it.
    CardScenario s(R"(
        wait 0.05
        shot before
        key h
        wait 0.1
        shot hint
        wait 0.2
        shot after
        wait 0.5
    )");
    EXPECT_FALSE(s.run());  // still waiting for the answer
    const Picture& hint = s.t.shot("hint");
    EXPECT_TRUE(shows_keyboard(hint));
    const HandAnchor hand = key_anchor(16, " ");  // middle C
    EXPECT_EQ(hint.pixel(hand.x0, hand.y0 - 4), 6);
    EXPECT_EQ(hint.pixel(154, 130), 15);                            // the arrow over middle C
    EXPECT_GT(test::count_colour(hint, 80, 128, 143, 135, 15), 0);  // "MIDDLE C"
    EXPECT_EQ(s.t.shot("after").pixels, s.t.shot("before").pixels);
    EXPECT_EQ(s.count("judge"), 0u);
}

TEST(FlashcardHint, QuickClickShowsItForThreeDelayUnits) {
    // The button is down for only half a millisecond, so the shot 0.1 s after release proves that
    // the delay, not the button, keeps the hint up.
    CardScenario s(R"(
        move 120 186
        wait 0.05
        shot before
        press left
        wait 0.0005
        release left
        wait 0.1
        shot during
        wait 0.2
        shot after
        wait 0.5
    )");
    EXPECT_FALSE(s.run());
    EXPECT_TRUE(shows_keyboard(s.t.shot("during")));
    EXPECT_EQ(s.t.shot("after").pixels, s.t.shot("before").pixels);
}

TEST(FlashcardHint, HeldButtonKeepsItUntilRelease) {
    // Holding for 0.6 s outlasts the three delay units, and the shot 10 ms after release shows
    // that no further delay is added.
    CardScenario s(R"(
        move 120 186
        wait 0.05
        shot before
        press left
        wait 0.6
        shot held
        release left
        wait 0.01
        shot released
        wait 0.5
    )");
    EXPECT_FALSE(s.run());
    EXPECT_TRUE(shows_keyboard(s.t.shot("held")));
    EXPECT_EQ(s.t.shot("released").pixels, s.t.shot("before").pixels);
    EXPECT_TRUE(s.t.trace("tone").empty());
}

TEST(FlashcardHint, RightClickOnHintShowsItThenRevealsUnjudged) {
    CardScenario s(R"(
        move 120 186
        wait 0.05
        press right
        wait 0.3
        shot held
        release right
        wait 0.3
        shot revealed
        wait 0.5
    )");
    EXPECT_FALSE(s.run());  // the after-answer wait
    EXPECT_TRUE(shows_keyboard(s.t.shot("held")));
    EXPECT_FALSE(shows_keyboard(s.t.shot("revealed")));
    EXPECT_TRUE(shows_reveal(s.t.shot("revealed")));
    EXPECT_EQ(s.count("judge"), 0u);
}

TEST(FlashcardHint, RepeatedHThenARightClickIsJudgedOnce) {
    // Each 0.4 s gap lets one hint finish before the next input. The click at x 148 lands in C's
    // letter cell, which spans 138 to 166.
    CardScenario s(R"(
        wait 0.05
        key h
        wait 0.1
        shot first
        wait 0.3
        key H
        wait 0.1
        shot second
        wait 0.3
        key h
        wait 0.4
        click right 148 15
        wait 0.5
        shot revealed
        wait 0.5
    )");
    EXPECT_FALSE(s.run());
    EXPECT_TRUE(shows_keyboard(s.t.shot("first")));
    EXPECT_TRUE(shows_keyboard(s.t.shot("second")));
    const Picture& revealed = s.t.shot("revealed");
    EXPECT_TRUE(shows_reveal(revealed));
    EXPECT_FALSE(shows_keyboard(revealed));
    ASSERT_EQ(s.count("judge"), 1u);
    EXPECT_EQ(s.t.trace("judge")[0]["right"], true);  // middle C, the C box
}

TEST(FlashcardHint, AnotherKeyAfterTheHintRevealsUnjudged) {
    // The 0.4 s wait matters: a key pressed while the hint is still up would not test the wait
    // that follows it.
    CardScenario s("wait 0.05\nkey h\nwait 0.4\nkey x\nwait 0.2\nshot revealed\nwait 0.5");
    EXPECT_FALSE(s.run());
    EXPECT_TRUE(shows_reveal(s.t.shot("revealed")));
    EXPECT_EQ(s.count("judge"), 0u);
}

TEST(FlashcardHint, EscOrExitAfterTheHintLeave) {
    // Unlike the other scenarios, these runs return true, because leaving ends the card before the
    // script runs out.
    CardScenario esc("wait 0.05\nkey h\nwait 0.4\nkey Esc\nwait 0.5");
    EXPECT_TRUE(esc.run());
    EXPECT_EQ(esc.end, CardEnd::by_esc);

    CardScenario exit_click("wait 0.05\nkey h\nwait 0.4\nclick left 40 186\nwait 0.5");
    EXPECT_TRUE(exit_click.run());
    EXPECT_EQ(exit_click.end, CardEnd::by_exit);
    EXPECT_EQ(exit_click.count("judge"), 0u);
}

}  // namespace
}  // namespace vmf
