// Play mode and the middle-button beep in the card's wait.
#include <gtest/gtest.h>

#include "flashcard_fixture.h"

namespace vmf {
namespace {

using test::CardScenario;

std::vector<std::string> pointer_shapes(const CardScenario& s) {
    std::vector<std::string> shapes;
    for (const auto& e : s.t.trace("pointer")) shapes.push_back(e["shape"]);
    return shapes;
}

constexpr int kPlayOutlineX = 85;
constexpr int kPlayOutlineY = 180;

TEST(FlashcardPlayMode, PlaySwitchesOnAndOffWithPointerAndOutline) {
    CardScenario s(R"(
        click left 200 186
        shot on
        click left 200 186
        shot off
        wait 0.5
    )");
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.t.shot("on").pixel(kPlayOutlineX, kPlayOutlineY), 14);
    EXPECT_EQ(s.t.shot("off").pixel(kPlayOutlineX, kPlayOutlineY), 11);
    // after the reset: the standard arrow of the driver, then each switch
    EXPECT_EQ(pointer_shapes(s), (std::vector<std::string>{"standard", "play", "arrow"}));
    EXPECT_FALSE(s.t.p.state.play_mode_on);
    EXPECT_TRUE(s.t.trace("tone").empty());
}

TEST(FlashcardPlayMode, AHeldPressOnPlaySwitchesOnce) {
    // Held for many passes of the wait: one switch, and no tone.
    CardScenario s("move 200 186\npress left\nwait 1.5\nrelease left\nwait 0.5");
    EXPECT_FALSE(s.run());
    EXPECT_TRUE(s.t.p.state.play_mode_on);
    EXPECT_EQ(pointer_shapes(s), (std::vector<std::string>{"standard", "play"}));
    EXPECT_TRUE(s.t.trace("tone").empty());
}

TEST(FlashcardPlayMode, NoToneOnExitHintOrPlay) {
    CardScenario s(R"(
        click left 120 186
        wait 0.3
        click left 200 186
        click left 200 186
        click left 40 186
        wait 0.5
    )");
    s.t.p.state.play_mode_on = true;
    EXPECT_TRUE(s.run());
    EXPECT_EQ(s.end, CardEnd::by_exit);
    EXPECT_TRUE(s.t.trace("tone").empty());
    EXPECT_TRUE(s.t.p.state.play_mode_on);  // off and on again
}

TEST(FlashcardPlayMode, TonesOnTheStaffTheAnswerRowAndTheNoteHead) {
    const int head_y = test::head_row(15);
    CardScenario s(
        "click left 300 100\nwait 0.3\nclick left 110 10\nwait 0.3\n"
        "move 500 " +
        std::to_string(head_y) +
        "\npress left\nwait 0.2\nshot outlined\nrelease left\nwait 0.5\nshot after\n"
        "wait 0.5");
    s.t.p.state.play_mode_on = true;
    EXPECT_FALSE(s.run());
    const auto tones = s.t.trace("tone");
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_EQ(tones[0]["hz"], 494);  // the middle line of the treble staff: B4
    EXPECT_EQ(tones[0]["ticks"], 4);
    // The note head's tone comes after the outline, once the button is up.
    EXPECT_GT(tones[2]["t"].get<double>(), 0.6 + 0.2);
    // middle C: the C box's letter cell, magenta while held
    EXPECT_EQ(s.t.shot("outlined").pixel(69, 10), 5);
    EXPECT_EQ(s.t.shot("outlined").pixel(83, 21), 5);
    EXPECT_EQ(s.t.shot("after").pixel(69, 10), 11);
    EXPECT_EQ(s.count("judge"), 0u);
}

// EXIT and HINT sit in a silent strip: from row 179 down, from the left edge
// to mouse column 169. Right of it and above it, a left click plays.
TEST(FlashcardPlayMode, TheSilentStripEndsAtRow179AndColumn169) {
    struct Case {
        const char* name;
        int x, y;
        bool tone;
    };
    const Case cases[] = {
        {"the row above it", 100, 178, true},
        {"its top row", 100, 179, false},
        {"its top right corner", 169, 179, false},
        {"right of that corner", 170, 179, true},
        {"its right column, below the boxes", 169, 196, false},
        {"right of it, below PLAY", 170, 196, true},
        {"its bottom row", 60, 199, false},
    };
    for (const Case& c : cases) {
        CardScenario s("click left " + std::to_string(c.x) + " " + std::to_string(c.y) +
                       "\nwait 0.5");
        s.t.p.state.play_mode_on = true;
        EXPECT_FALSE(s.run()) << c.name;
        EXPECT_EQ(s.count("tone"), c.tone ? 1u : 0u) << c.name << " (" << c.x << ", " << c.y << ")";
    }
}

TEST(FlashcardPlayMode, TonesOnlyInPlayMode) {
    CardScenario s("click left 300 100\nwait 0.3\nclick left 110 10\nwait 0.5");
    EXPECT_FALSE(s.run());
    EXPECT_TRUE(s.t.trace("tone").empty());
}

TEST(FlashcardPlayMode, AHeldLeftButtonRepeatsTheTone) {
    CardScenario s("move 300 100\npress left\nwait 1\nrelease left\nwait 0.5");
    s.t.p.state.play_mode_on = true;
    EXPECT_FALSE(s.run());
    // Each tone lasts 4 ticks (0.22 s): a second's hold plays four or five.
    EXPECT_GE(s.t.trace("tone").size(), 4u);
    EXPECT_LE(s.t.trace("tone").size(), 5u);
}

TEST(FlashcardPlayMode, MiddleButtonBeeps440ForTwoTicksWhileHeld) {
    CardScenario once("move 300 100\npress middle\nwait 0.05\nrelease middle\nwait 0.5");
    EXPECT_FALSE(once.run());
    const auto beep = once.t.trace("tone");
    ASSERT_EQ(beep.size(), 1u);
    EXPECT_EQ(beep[0]["hz"], 440);
    EXPECT_EQ(beep[0]["ticks"], 2);

    CardScenario held("move 300 100\npress middle\nwait 0.5\nrelease middle\nwait 0.5");
    EXPECT_FALSE(held.run());
    EXPECT_GE(held.t.trace("tone").size(), 4u);
}

TEST(FlashcardPlayMode, RightClicksNeverPlayATone) {
    CardScenario s("click right 300 100\nwait 0.5");
    s.t.p.state.play_mode_on = true;
    EXPECT_FALSE(s.run());
    EXPECT_TRUE(s.t.trace("tone").empty());
}

}  // namespace
}  // namespace vmf
