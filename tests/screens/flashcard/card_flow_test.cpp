// A card's road through its waits, and practice card after card.
#include "screens/flashcard/card_flow.h"

#include <gtest/gtest.h>

#include <set>

#include "flashcard_fixture.h"
#include "frame/flow.h"
#include "screens/flashcard/practice.h"

namespace vmf {
namespace {

using test::CardScenario;
using test::shows_reveal;
using test::TestProgram;

// Every card is middle C under the treble clef in the key of C.
void middle_c_only(SessionState& s) {
    // Index 1 goes with clef 1 in the trace below, and a range whose two ends are equal leaves the
    // draw a single position, 16, so the card no longer depends on the seed.
    s.selection_index = 1;
    s.note_range = {16, 16};
}

TEST(FlashcardCardFlow, TracesTheCardOnceDrawn) {
    TestProgram t("wait 0.5");
    middle_c_only(t.p.state);
    t.p.state.play_mode_on = true;
    // run() compares false when the script runs out while practice is still waiting. When practice
    // ends by itself, the result is the screen to go to next, as in EscLeavesPractice.
    EXPECT_FALSE(t.run(begin_practice));
    auto lines = t.trace();
    lines.erase(lines.begin());  // start-up's
    std::vector<std::string> events;
    for (const auto& l : lines) events.push_back(l["event"]);
    // The whole list is compared, so order counts too: the card's event comes last, and the
    // indices below rely on these four places.
    EXPECT_EQ(events, (std::vector<std::string>{"pointer", "screen", "pointer", "card"}));
    EXPECT_EQ(lines[1]["name"], "flashcard");
    EXPECT_EQ(lines[2]["shape"], "play");  // the card's pointer follows play mode
    const auto& card = lines[3];
    EXPECT_EQ(card["step"], 15);
    EXPECT_EQ(card["clef"], 1);
    EXPECT_EQ(card["key_kind"], 2);
    EXPECT_EQ(card["position"], 16);
    EXPECT_EQ(card["letter"], "C");
    // A natural is traced as one blank, not as an empty string.
    EXPECT_EQ(card["accidental"], " ");
    EXPECT_EQ(card["key_name"], "C");
}

// The note's value (one of six) and the dot's roll (one of five) are drawn for
// each card: over many cards every value comes up, and no other.
TEST(FlashcardCardFlow, TracesTheNoteValueAndDotRollDrawnForEachCard) {
    std::string script = "wait 0.3\nkey Enter\nwait 0.3\n";
    // Each turn uses two keys: a reveals the answer, b brings the next card. With the card that
    // Enter opens, that makes 61 cards, and the fixed seed makes the draws repeatable.
    for (int i = 0; i < 60; ++i) script += "key a\nwait 1.5\nkey b\nwait 0.5\n";
    test::HeadlessRun run = test::run_headless(script + "quit", {"--seed", "9"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    std::set<int> values, rolls;
    for (const auto& card : run.events("card")) {
        values.insert(card["note_value"].get<int>());
        rolls.insert(card["dot_roll"].get<int>());
    }
    EXPECT_EQ(values, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(rolls, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(FlashcardCardFlow, FlatCardTracesItsKey) {
    // Middle C is step 15 and step numbers fall as the pitch rises, so step 9 is six letters
    // higher, a B. Two flats make the key Bb, which flattens that B.
    CardScenario s("wait 0.5", {.step = 9, .kind = flat_key, .sharps = 3, .flats = 2});
    EXPECT_FALSE(s.run());
    const auto card = s.t.trace("card").at(0);
    EXPECT_EQ(card["letter"], "B");
    EXPECT_EQ(card["accidental"], "b");
    EXPECT_EQ(card["key_name"], "Bb");
    EXPECT_EQ(card["sharps"], 3);  // drawn but not used by a flat key
    EXPECT_EQ(card["flats"], 2);
}

TEST(FlashcardCardFlow, RightClickOffTheAnswerRowEndsTheCardUnjudged) {
    // The last point lies just under the answer row: its panel ends at y 22, so y 26 is already
    // page.
    for (const char* where : {"300 100", "500 160", "110 26"}) {
        CardScenario s(std::string("click right ") + where + "\nwait 0.5\nshot revealed\nwait 0.5");
        EXPECT_FALSE(s.run()) << where;  // the after-answer wait
        EXPECT_EQ(s.count("judge"), 0u) << where;
        EXPECT_TRUE(shows_reveal(s.t.shot("revealed"))) << where;
    }
}

TEST(FlashcardCardFlow, RightClickInAGapIsAWrongAnswer) {
    // At y 15 the click is level with the boxes, so it is judged, unlike one at y 26. It names no
    // letter, and the blanks traced for it can match no card.
    CardScenario s("click right 65 15\nwait 0.5");
    EXPECT_FALSE(s.run());
    const auto judge = s.t.trace("judge");
    ASSERT_EQ(judge.size(), 1u);
    EXPECT_EQ(judge[0]["right"], false);
    EXPECT_EQ(judge[0]["letter"], " ");
    EXPECT_EQ(judge[0]["accidental"], " ");
}

TEST(FlashcardCardFlow, SharpCardIsAnsweredOnlyByItsSharpCell) {
    // F in G major
    const test::CardSetup f_sharp{.step = 5, .kind = sharp_key, .sharps = 1};
    struct Answer {
        int x, y;
        bool right;
    };
    // One sharp raises F, so the card is F sharp. The plain F cell lacks the sign, and G flat,
    // though the same key on a piano, is spelt differently: the answer is judged by its name, not
    // by its sound.
    const Answer answers[] = {
        {test::accidental_cell_x('F'), test::kSharpCellY, true},
        {test::letter_cell_x('F'), test::kLetterCellY, false},
        {test::accidental_cell_x('G'), test::kFlatCellY, false},
    };
    for (const Answer& a : answers) {
        CardScenario s(
            "click right " + std::to_string(a.x) + " " + std::to_string(a.y) + "\nwait 0.5",
            f_sharp);
        EXPECT_FALSE(s.run());
        const auto judge = s.t.trace("judge");
        ASSERT_EQ(judge.size(), 1u);
        EXPECT_EQ(judge[0]["right"], a.right) << judge[0].dump();
    }
}

TEST(FlashcardCardFlow, AKeyRevealsWithoutJudging) {
    CardScenario s("wait 0.05\nkey x\nwait 0.2\nshot revealed\nwait 0.5");
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.count("judge"), 0u);
    EXPECT_TRUE(shows_reveal(s.t.shot("revealed")));
}

// The key comes 0.1 s after the press, well inside the face's 0.22 s. The press is on a wrong cell
// for middle C, which is what brings the sad face.
TEST(FlashcardCardFlow, AKeyDuringTheFaceDoesNotSkipTheAnswer) {
    // The sad face takes four delay units (0.22 s) from the press.
    TestProgram t(R"(
        move 110 15
        press right
        wait 0.1
        key x
        release right
        wait 1
        shot answer
        click left 300 100
        wait 0.5
        shot next
    )");
    middle_c_only(t.p.state);
    EXPECT_FALSE(t.run(begin_practice));
    EXPECT_EQ(t.trace("judge").size(), 1u);
    EXPECT_TRUE(shows_reveal(t.shot("answer")));
    // the key neither ended the answer's wait nor reached the next card
    EXPECT_EQ(t.trace("card").size(), 2u);
    // A key left waiting would have revealed this second card, since any such key ends a card
    // unjudged.
    EXPECT_FALSE(shows_reveal(t.shot("next")));
    EXPECT_EQ(t.p.state.current_screen, card_shown_screen);
}

// Esc means different things in the two waits: here it counts as any key, while on an unanswered
// card it leaves practice.
TEST(FlashcardCardFlow, WhileTheAnswerShowsEscOnlyBringsTheNextCard) {
    TestProgram t("wait 0.05\nkey x\nwait 0.2\nkey Esc\nwait 0.5");
    middle_c_only(t.p.state);
    EXPECT_FALSE(t.run(begin_practice));  // practice goes on
    EXPECT_EQ(t.trace("card").size(), 2u);
}

TEST(FlashcardCardFlow, TheAnswerWaitEndsOnLeftMiddleOrKeyButNotRight) {
    struct Case {
        const char* input;
        // Total cards traced, the first included: 1 means the answer is still showing, 2 that the
        // input ended its wait.
        size_t cards;
    };
    const Case cases[] = {
        {"click right 300 100", 1},
        {"click left 300 100", 2},
        {"click middle 300 100", 2},
        {"key Space", 2},
    };
    for (const Case& c : cases) {
        TestProgram t(std::string("wait 0.05\nkey x\nwait 0.3\n") + c.input + "\nwait 0.5");
        middle_c_only(t.p.state);
        EXPECT_FALSE(t.run(begin_practice));
        EXPECT_EQ(t.trace("card").size(), c.cards) << c.input;
    }
}

TEST(FlashcardCardFlow, EscLeavesPractice) {
    TestProgram t("wait 0.1\nkey Esc\nwait 0.5");
    EXPECT_EQ(t.run(begin_practice), ScreenId::opening);
    EXPECT_FALSE(t.p.dev.pointer_visible());
}

// The point is in the command panel (y 179 to 195). The right button otherwise gives answers, so
// the empty judge trace shows that the panel is kept apart from the answer row.
TEST(FlashcardCardFlow, ExitLeavesPracticeWithEitherButton) {
    for (const char* button : {"left", "right"}) {
        TestProgram t(std::string("wait 0.1\nclick ") + button + " 40 186\nwait 0.5");
        EXPECT_EQ(t.run(begin_practice), ScreenId::opening) << button;
        // The request must be used up by the time practice returns, or it would still be set for
        // the next screen.
        EXPECT_FALSE(t.p.state.exit_requested);
        EXPECT_EQ(t.host.pointer_x(), 170);
        EXPECT_EQ(t.host.pointer_y(), 165);
        EXPECT_TRUE(t.trace("judge").empty());
    }
}

TEST(FlashcardCardFlow, TheKeyboardAloneDrivesPracticeWithoutAMouse) {
    TestProgram t("wait 0.1\nkey h\nwait 0.5\nkey x\nwait 0.2\nkey y\nwait 0.2\nkey Esc\nwait 0.5",
                  {.no_mouse = true});
    EXPECT_EQ(t.run(begin_practice), ScreenId::opening);
    // x reveals the first card, y brings the second and Esc leaves from it. This adds up only if h
    // reveals nothing: otherwise Esc would meet an answer and bring a third card.
    EXPECT_EQ(t.trace("card").size(), 2u);
}

TEST(FlashcardCardFlow, IdleTimerHandsTheCardToTheScreenSaver) {
    // 25 s without movement: due once the clock is 26 s on.
    {
        TestProgram t("wait 40");
        // The saver is reached by an exception, not by a returned screen, so current_screen still
        // tells which wait was interrupted.
        EXPECT_THROW(t.run(begin_practice), ScreenSaverDue);
        EXPECT_EQ(t.p.state.current_screen, card_shown_screen);
        EXPECT_GE(t.host.seconds(), 25.0);
        EXPECT_LE(t.host.seconds(), 27.0);
    }
    {
        // The answer's wait has to watch for idleness too: x reveals the card, and nothing moves
        // after that.
        TestProgram t("wait 0.05\nkey x\nwait 40");
        EXPECT_THROW(t.run(begin_practice), ScreenSaverDue);
        EXPECT_EQ(t.p.state.current_screen, answer_shown_screen);
    }
}

TEST(FlashcardCardFlow, MovementKeepsTheCardFromTheSaver) {
    // A move of 2 units restarts the card's idle timer.
    TestProgram t("wait 20\nmove 172 145\nwait 20\nmove 174 145\nwait 2");
    // The script lasts 42 s, but no still stretch exceeds 20 s. Without the restarts the saver
    // would be due at about 26 s and run() would throw.
    EXPECT_FALSE(t.run(begin_practice));
    EXPECT_EQ(t.p.state.current_screen, card_shown_screen);
}

TEST(FlashcardCardFlow, ManyCardsInOnePractice) {
    std::string script = "wait 0.01\n";
    for (int i = 0; i < 200; ++i) script += "key x\nwait 0.01\nkey y\nwait 0.01\n";
    // The loop ends on card 201. Here x reveals it, the first Esc only ends the answer's wait and
    // brings card 202, and the second Esc leaves practice.
    script += "key x\nwait 0.01\nkey Esc\nwait 0.01\nkey Esc\nwait 0.1";
    TestProgram t(script);
    EXPECT_EQ(t.run(begin_practice), ScreenId::opening);
    EXPECT_EQ(t.trace("card").size(), 202u);
}

TEST(FlashcardCardFlow, ThroughTheWholeProgram) {
    // Opening screen, a card, the saver, a fresh card, Esc back to the opening.
    test::HeadlessRun run = test::run_headless(R"(
        wait 0.5
        key Enter
        wait 30
        move 300 120
        wait 0.5
        key Esc
        wait 0.5
    )",
                                               {"--seed", "5"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    std::vector<std::string> screens;
    for (const auto& e : run.events("screen")) screens.push_back(e["name"]);
    EXPECT_EQ(screens,
              (std::vector<std::string>{"opening", "flashcard", "saver", "flashcard", "opening"}));
    // The saver does not resume the interrupted card: waking it draws a new one, hence two cards.
    // That card is unanswered, so a single Esc is enough to reach the opening screen.
    EXPECT_EQ(run.events("card").size(), 2u);
}

}  // namespace
}  // namespace vmf
