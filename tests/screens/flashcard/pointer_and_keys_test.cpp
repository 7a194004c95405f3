// What the player sees of the pointer and what becomes of keys typed at the
// same moment, phase by phase through whole runs. A shot's trace line gives
// the pointer as the window would draw it over that picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless.h"

namespace vmf {
namespace {

using test::HeadlessRun;
using test::run_headless;

// The pointer of the shot of that name, as traced.
nlohmann::json pointer_at(const HeadlessRun& run, const std::string& name) {
    for (const auto& e : run.events("shot")) {
        if (e["name"] == name) return e["pointer"];
    }
    ADD_FAILURE() << "no shot named " << name;
    return nlohmann::json::object();
}

// Practice from the opening screen's Enter at 0.3 s; the first card waits by 0.6 s.
const std::string kToFirstCard = "wait 0.3\nkey Enter\nwait 0.3\n";

TEST(PointerPhases, ShownWhereEachScreenPutsItHiddenWhileAnythingIsDrawnOrShownToWatch) {
    HeadlessRun run = run_headless(
        "wait 0.5\nshot opening\nkey Enter\nwait 0.3\nshot card\n"
        "key h\nwait 0.05\nshot hint\nwait 0.5\nshot after_hint\n"
        "click right 100 15\nwait 0.05\nshot face\nwait 2\nshot answer\n"
        "click left 300 100\nwait 0.5\nshot next_card\n"
        "click left 200 186\nwait 0.5\nshot play_mode\nquit",
        {"--seed", "5"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    struct Phase {
        const char* shot;
        bool visible;
        int x, y;
        const char* shape;
    };
    const Phase phases[] = {
        {"opening", true, 250, 270, "standard"}, {"card", true, 170, 145, "arrow"},
        {"hint", false, 170, 145, "arrow"},      {"after_hint", true, 170, 145, "arrow"},
        {"face", false, 100, 15, "arrow"},       {"answer", false, 100, 15, "arrow"},
        {"next_card", true, 300, 100, "arrow"},  {"play_mode", true, 200, 186, "play"},
    };
    for (const Phase& ph : phases) {
        const nlohmann::json pointer = pointer_at(run, ph.shot);
        EXPECT_EQ(pointer,
                  (nlohmann::json{
                      {"visible", ph.visible}, {"x", ph.x}, {"y", ph.y}, {"shape", ph.shape}}))
            << ph.shot;
    }
}

TEST(PointerPhases, HiddenWhileTheSaverRunsAndShownOnTheScreenThatComesBack) {
    HeadlessRun run = run_headless("wait 3.5\nshot saver\nmove 300 200\nwait 0.5\nshot back\nquit",
                                   {"T2", "--seed", "5"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(pointer_at(run, "saver")["visible"], false);
    EXPECT_EQ(run.shot("saver").palette.size(), 256u) << "the shot is the saver's";
    EXPECT_EQ(pointer_at(run, "back")["visible"], true);
}

TEST(PointerPhases, TheNoteRangeScreenShowsItsArrowAndTheDragShowsAnEnd) {
    HeadlessRun run = run_headless(
        "wait 0.3\nclick left 340 270\nwait 0.5\nshot range\n"
        "click left 252 140\nwait 0.3\nshot dragging\nquit",
        {"--seed", "5"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(pointer_at(run, "range"),
              (nlohmann::json{{"visible", true}, {"x", 330}, {"y", 185}, {"shape", "arrow"}}));
    const nlohmann::json dragging = pointer_at(run, "dragging");
    EXPECT_EQ(dragging["visible"], true);
    EXPECT_EQ(dragging["shape"], "low_end");
}

TEST(PointerPhases, WithoutAMouseThereIsNoPointerToDraw) {
    HeadlessRun run = run_headless("wait 0.5\nshot opening\nkey Enter\nwait 0.3\nshot card\nquit",
                                   {"--no-mouse"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    for (const char* shot : {"opening", "card"}) {
        EXPECT_EQ(pointer_at(run, shot)["visible"], false) << shot;
    }
}

// --- keys typed at the same moment ---

// Down moves the opening screen's choice one box on, from box 1 round after
// box 12. Twenty at once: the keyboard buffer holds fifteen, the rest are lost.
TEST(KeyQueue, FifteenKeysTypedAtOnceAreKeptTheRestLost) {
    std::string script = "wait 0.5\n";
    for (int i = 0; i < 20; ++i) script += "key Down\n";
    script += "wait 0.5\nkey Enter\nwait 0.5\nquit";
    HeadlessRun run = run_headless(script);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const auto practice = run.events("practice");
    ASSERT_EQ(practice.size(), 1u);
    EXPECT_EQ(practice[0]["selection_index"], 1 + 15 - 12) << "15 steps from box 1";
}

TEST(KeyQueue, FifteenKeysInARowAreAllKept) {
    std::string script = "wait 0.5\n";
    for (int i = 0; i < 15; ++i) script += "key Down\nwait 0.05\n";
    for (int i = 0; i < 5; ++i) script += "key Down\nwait 0.05\n";
    script += "wait 0.5\nkey Enter\nwait 0.5\nquit";
    HeadlessRun run = run_headless(script);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const auto practice = run.events("practice");
    ASSERT_EQ(practice.size(), 1u);
    EXPECT_EQ(practice[0]["selection_index"], 1 + 20 - 12) << "read one by one, none is lost";
}

// A card whose answer is shown: a left click brings the next card. Keys typed
// with that click must not reach the new card, whose staff is drawn again
// after the keys are dropped; one of them is taken by the wait it ends.
TEST(KeyQueue, KeysTypedWithTheClickThatBringsTheNextCardAreDropped) {
    HeadlessRun run = run_headless(kToFirstCard +
                                       "click right 100 15\nwait 2\n"
                                       "key a\nkey b\nkey c\nclick left 300 100\nwait 1\n"
                                       "shot second\nquit",
                                   {"--seed", "5"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.events("card").size(), 2u);
    EXPECT_EQ(pointer_at(run, "second")["visible"], true) << "the second card was answered";
    EXPECT_NE(run.shot("second").pixel(127, 176), 11) << "the answer panel is shown";
}

// Keys typed while the hint shows are dropped when the card's staff is drawn
// again after it.
TEST(KeyQueue, KeysTypedDuringTheHintAreDropped) {
    HeadlessRun run = run_headless(
        kToFirstCard + "key h\nwait 0.05\nkey a\nkey b\nwait 1\nshot after\nquit", {"--seed", "5"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(pointer_at(run, "after")["visible"], true) << "the card was answered by a key";
    EXPECT_NE(run.shot("after").pixel(127, 176), 11);
}

// The note range screen reads no keys; keys typed with the RETURN click are
// dropped, so the opening screen does not take them for a choice.
TEST(KeyQueue, KeysTypedWithTheClickOnReturnAreDropped) {
    HeadlessRun run = run_headless(
        "wait 0.3\nclick left 340 270\nwait 0.5\nclick left 252 140\nclick left 372 140\n"
        "wait 0.2\nkey 3\nkey x\nclick left 540 188\nwait 0.5\nclick left 40 325\nwait 1\nquit",
        {"--seed", "3"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const auto practice = run.events("practice");
    ASSERT_EQ(practice.size(), 1u);
    EXPECT_EQ(practice[0]["note_range"], nlohmann::json::array({1, 12}));
    EXPECT_NE(practice[0]["limit_marker"], "3");
}

}  // namespace
}  // namespace vmf
