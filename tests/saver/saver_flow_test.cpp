// The screen saver inside the whole program: when the idle timer starts it,
// what restarts the timer in each wait, and which screen comes back after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/range/range_test_support.h"
#include "support/headless.h"

namespace vmf {
namespace {

using test::HeadlessRun;
using test::run_headless;

// Program time of the first saver, or -1 when none started.
double first_saver_at(const HeadlessRun& run) {
    for (const auto& e : run.events("screen")) {
        if (e["name"] == "saver") return e["t"].get<double>();
    }
    return -1;
}

// The opening screen's wait starts in the first second of the run, at the
// clock reading 12:00:00: the saver comes at the first poll after the reading
// is more than the delay past it.
TEST(SaverTiming, StartsWhenTheClockIsMoreThanTheDelayPastTheLastRestart) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        double saver_at;
    };
    const Case cases[] = {
        {"default 25 s", {}, 26.0},
        {"T5", {"T5"}, 6.0},
        {"across midnight", {"--clock", "23:59:50"}, 26.0},  // shortly after 00:00:15
    };
    for (const Case& c : cases) {
        HeadlessRun run = run_headless("wait 30\nkey Esc\nwait 0.5", c.args);
        EXPECT_EQ(run.exit_status, 0) << c.name;
        EXPECT_GE(first_saver_at(run), c.saver_at) << c.name;
        EXPECT_LT(first_saver_at(run), c.saver_at + 0.01) << c.name;
    }
}

// A move at 5 s either restarts the idle timer of the wait (the saver comes at
// 5 + 10 s and later) or it does not (the saver comes about 10 s after the wait
// began). Delay 10 s.
struct ThresholdCase {
    const char* name;
    std::string before;  // script lines that reach the wait, within the first second
    std::string at_5s;   // script lines at 5 s
    bool restarts;
};

void expect_restart(const ThresholdCase& c) {
    HeadlessRun run =
        run_headless(c.before + "\nwait " + "5\n" + c.at_5s + "\nwait 25\nquit", {"T10"});
    ASSERT_EQ(run.exit_status, 0) << c.name;
    const double saver = first_saver_at(run);
    ASSERT_GT(saver, 0) << c.name;
    if (c.restarts) {
        EXPECT_GE(saver, 16.0) << c.name;
    } else {
        EXPECT_LT(saver, 13.0) << c.name;
    }
}

// The opening screen puts the pointer at (250, 270).
TEST(SaverThresholds, TheOpeningScreenRestartsOnMoreThanFiveUnits) {
    for (const ThresholdCase& c : {
             ThresholdCase{"5 units", "wait 0.5", "move 255 270", false},
             ThresholdCase{"6 units", "wait 0.5", "move 256 270", true},
             ThresholdCase{"6 units down", "wait 0.5", "move 250 276", true},
             ThresholdCase{"x + y kept", "wait 0.5", "move 290 230", false},
             ThresholdCase{"a slow drift adds up", "wait 0.5\nmove 253 270\nwait 3", "move 256 270",
                           true},
         }) {
        expect_restart(c);
    }
}

// Practice puts the pointer at (170, 145) for the first card.
TEST(SaverThresholds, TheCardWaitRestartsOnMoreThanOneUnit) {
    for (const ThresholdCase& c : {
             ThresholdCase{"1 unit", "wait 0.3\nkey Enter\nwait 0.5", "move 171 145", false},
             ThresholdCase{"2 units", "wait 0.3\nkey Enter\nwait 0.5", "move 172 145", true},
             ThresholdCase{"x + y kept", "wait 0.3\nkey Enter\nwait 0.5", "move 200 115", false},
         }) {
        expect_restart(c);
    }
}

// A right click anywhere ends the card; the answer is then shown.
TEST(SaverThresholds, TheAnswerWaitRestartsOnMoreThanFiveUnits) {
    const std::string answered = "wait 0.3\nkey Enter\nwait 0.3\nclick right 400 60";
    for (const ThresholdCase& c : {
             ThresholdCase{"5 units", answered, "move 405 60", false},
             ThresholdCase{"6 units", answered, "move 406 60", true},
         }) {
        expect_restart(c);
    }
}

// SELECT NOTE RANGE puts the pointer at (330, 185). Keys are not read there;
// the other waits end on a key (and the opening screen draws its marks again).
TEST(SaverThresholds, TheNoteRangeScreenRestartsOnMoreThanFiveUnitsNeverOnKeys) {
    const std::string range = "wait 0.3\nclick left 340 270";
    for (const ThresholdCase& c : {
             ThresholdCase{"5 units", range, "move 335 185", false},
             ThresholdCase{"6 units", range, "move 336 185", true},
             ThresholdCase{"keys", range + "\nkey a\nwait 2\nkey Enter", "key Space\nkey 5", false},
         }) {
        expect_restart(c);
    }
}

// After the saver the interrupted screen starts afresh; leaving it afterwards
// goes where it would have gone without the saver.
TEST(SaverReturn, TheOpeningScreenComesBackAndOneBeginStartsPractice) {
    HeadlessRun run =
        run_headless("wait 3.5\nmove 300 200\nwait 0.5\nclick left 40 327\nwait 1\nquit", {"T2"});
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> expected = {"opening", "saver", "opening", "flashcard"};
    EXPECT_EQ(run.screen_names(), expected);
    EXPECT_EQ(run.events("practice").size(), 1u);
}

TEST(SaverReturn, AWaitingCardIsDroppedUnjudgedForANewOne) {
    HeadlessRun run = run_headless(
        "wait 0.3\nkey Enter\nwait 3.5\nmove 250 145\nwait 1\nshot resumed\nkey Esc\nwait 1\nquit",
        {"T2", "--seed", "11"});
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> expected = {"opening", "flashcard", "saver", "flashcard",
                                               "opening"};
    EXPECT_EQ(run.screen_names(), expected) << "one Esc leaves the new card";
    EXPECT_EQ(run.events("card").size(), 2u);
    EXPECT_TRUE(run.events("judge").empty());
    EXPECT_EQ(run.shot("resumed").width, 320) << "the card's own mode again";
    EXPECT_EQ(run.shot("resumed").palette.size(), 16u);
}

TEST(SaverReturn, AShownAnswerGivesANewCardNotTheSameAnswerAgain) {
    HeadlessRun run = run_headless(
        "wait 0.3\nkey Enter\nwait 0.3\nclick right 400 60\nwait 3.5\nmove 300 60\nwait 1\n"
        "click left 400 60\nwait 1\nquit",
        {"T2", "--seed", "5"});
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> expected = {"opening", "flashcard", "saver", "flashcard"};
    EXPECT_EQ(run.screen_names(), expected)
        << "the new card waits for an answer: a left click off the boxes does not skip it";
    EXPECT_EQ(run.events("card").size(), 2u);
}

TEST(SaverReturn, TheNoteRangeScreenComesBackAndOneReturnLeavesIt) {
    HeadlessRun run = run_headless(
        "wait 0.3\nclick left 340 270\nwait 3.5\nmove 360 185\nwait 0.5\nclick left 540 188\n"
        "wait 1\nquit",
        {"T2"});
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> expected = {"opening", "note_range", "saver", "note_range",
                                               "opening"};
    EXPECT_EQ(run.screen_names(), expected);
}

TEST(SaverReturn, ItEndsByAMoveOfMoreThanTenUnitsNotByTen) {
    HeadlessRun run =
        run_headless("wait 3.5\nmove 260 270\nwait 1\nmove 271 270\nwait 1\nquit", {"T2"});
    const std::vector<std::string> expected = {"opening", "saver", "opening"};
    EXPECT_EQ(run.screen_names(), expected);
    const auto screens = run.events("screen");
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_GE(screens[2]["t"].get<double>(), 4.5) << "the move of 10 at 3.5 s did not end it";
    EXPECT_LT(screens[2]["t"].get<double>(), 4.6);
}

// Without a mouse only Esc ends the saver; it takes the Esc, so a second one
// is needed to leave the opening screen.
TEST(SaverReturn, WithoutAMouseEscEndsItAndIsUsedUp) {
    HeadlessRun run =
        run_headless("wait 3\nkey Esc\nwait 0.5\nkey Esc\nwait 2\nquit", {"T1", "--no-mouse"});
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> expected = {"opening", "saver", "opening"};
    EXPECT_EQ(run.screen_names(), expected);
    ASSERT_EQ(run.events("end").size(), 1u);
    EXPECT_LT(run.events("end")[0]["t"].get<double>(), 3.6) << "the second Esc ends the program";
}

// What wakes the saver only wakes it: a button held at the wake is waited out
// before the screen comes back, and keys typed while the saver ran are
// dropped. Delay 2 s; practice starts at 0.3 s, the saver at about 3.7 s.
TEST(SaverWake, ARightPressThatEndsItDoesNotAnswerTheNewCard) {
    HeadlessRun run = run_headless(
        "wait 0.3\nkey Enter\nwait 0.3\nmove 100 10\nwait 4\npress right\nwait 0.5\n"
        "release right\nwait 1\nquit",
        {"T2", "--seed", "4"});
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> expected = {"opening", "flashcard", "saver", "flashcard"};
    EXPECT_EQ(run.screen_names(), expected);
    EXPECT_TRUE(run.events("judge").empty()) << "the new card was answered by the wake";
    const auto screens = run.events("screen");
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_GE(screens[3]["t"].get<double>(), 5.1) << "the card comes once the button is up";
}

TEST(SaverWake, ALeftPressOverExitDoesNotEndPractice) {
    HeadlessRun run = run_headless(
        "wait 0.3\nkey Enter\nwait 0.3\nmove 40 187\nwait 4\npress left\nwait 0.5\n"
        "release left\nwait 1\nquit",
        {"T2", "--seed", "4"});
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> expected = {"opening", "flashcard", "saver", "flashcard"};
    EXPECT_EQ(run.screen_names(), expected);
}

// In play mode a left click on the staff plays its tone.
TEST(SaverWake, ALeftPressOverPlayDoesNotSwitchPlayMode) {
    HeadlessRun run = run_headless(
        "wait 0.3\nkey Enter\nwait 0.3\nmove 200 187\nwait 4\npress left\nwait 0.5\n"
        "release left\nwait 0.5\nclick left 300 100\nwait 1\nquit",
        {"T2", "--seed", "4"});
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> expected = {"opening", "flashcard", "saver", "flashcard"};
    EXPECT_EQ(run.screen_names(), expected);
    EXPECT_TRUE(run.events("tone").empty()) << "play mode was switched on by the wake";
}

// Keys typed with the move that ends the saver: the first is read by the
// saver's own check, the rest would be read by the opening screen. Practice
// begins with the choices of a run without them.
TEST(SaverWake, DigitsTypedWhileItRunsDoNotSetTheLimit) {
    const std::string after = "move 300 200\nwait 0.5\nkey Enter\nwait 1\nquit";
    HeadlessRun typed = run_headless("wait 3.5\nkey 2\nkey 3\nkey 4\n" + after, {"T2"});
    HeadlessRun untyped = run_headless("wait 3.5\n" + after, {"T2"});
    EXPECT_EQ(typed.exit_status, 0);
    const std::vector<std::string> expected = {"opening", "saver", "opening", "flashcard"};
    EXPECT_EQ(typed.screen_names(), expected);
    const auto practice = typed.events("practice");
    const auto plain = untyped.events("practice");
    ASSERT_EQ(practice.size(), 1u);
    ASSERT_EQ(plain.size(), 1u);
    for (const char* field : {"accidental_choices", "limit_marker"}) {
        EXPECT_EQ(practice[0][field], plain[0][field]) << field;
    }
}

// A key on the opening screen (Enter too) puts back the clef's own range; a
// range chosen on the note range screen must survive an Esc that ends the
// saver and a key typed with it, and BEGIN starts practice with it.
TEST(SaverWake, EscThenAKeyDoesNotResetAChosenNoteRange) {
    std::string script = "wait 0.5\nclick left 340 270\nwait 0.5\n";
    script += "click left " + test::str(test::low_grip_x(19)) + " 140\nclick left " +
              test::str(test::low_drag_x(12)) + " 140\nwait 0.2\n";
    script +=
        "click left 540 188\nwait 3\nkey Esc\nkey x\nwait 0.5\nclick left 40 325\nwait 1\nquit";
    HeadlessRun run = run_headless(script, {"T2", "--seed", "3"});
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> expected = {"opening", "note_range", "opening",
                                               "saver",   "opening",    "flashcard"};
    EXPECT_EQ(run.screen_names(), expected);
    const auto practice = run.events("practice");
    ASSERT_EQ(practice.size(), 1u);
    EXPECT_EQ(practice[0]["note_range"], nlohmann::json::array({1, 12}));
}

// Hours of saver cycles: the dispatcher enters every screen from its own loop,
// so the run neither grows nor fails, and ends normally.
TEST(SaverReturn, HundredsOfSaverCyclesEndNormally) {
    constexpr int kCycles = 200;
    std::string script;
    for (int i = 1; i <= kCycles; ++i) {
        script += "wait 3\nmove " + std::to_string(i % 2 ? 200 : 100) + " 100\n";
    }
    script += "wait 0.5\nkey Esc\nwait 0.5\n";
    HeadlessRun run = run_headless(script, {"T1"});
    EXPECT_EQ(run.exit_status, 0);
    const std::vector<std::string> names = run.screen_names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "saver"), kCycles);
    EXPECT_EQ(std::count(names.begin(), names.end(), "opening"), kCycles + 1);
    EXPECT_EQ(run.events("end").size(), 1u);
}

}  // namespace
}  // namespace vmf
