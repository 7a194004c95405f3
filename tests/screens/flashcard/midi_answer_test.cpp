// Keys played on a MIDI keyboard: they answer a card as a right click on the
// cell naming the pitch, bring the next card once the answer shows, sound in
// play mode, and do nothing on the opening screen.
#include <gtest/gtest.h>

#include <string>

#include "flashcard_fixture.h"
#include "screens/flashcard/practice.h"

namespace vmf {
namespace {

using test::CardScenario;
using test::CardSetup;
using test::shows_reveal;

constexpr int kHappyFill = 14;
constexpr int kSadFill = 9;

int face_colour(const CardScenario& s, const char* shot) {
    return s.t.shot(shot).pixel(test::kHeadColumn, test::head_row(s.card.step));
}

// Cards whose right answer needs the key's own spelling, or none.
struct Played {
    const char* what;
    CardSetup card;
    int note;
    bool right;
    const char* letter;
    const char* accidental;
};

const Played kPlayed[] = {
    {"E sharp in F sharp major", {.step = 6, .kind = sharp_key, .sharps = 6}, 65, true, "E", "#"},
    {"E natural in F sharp major",
     {.step = 6, .kind = sharp_key, .sharps = 6},
     64,
     false,
     "E",
     " "},
    {"C flat in G flat major", {.step = 8, .kind = flat_key, .flats = 6}, 71, true, "C", "b"},
    {"B flat for a C flat card", {.step = 8, .kind = flat_key, .flats = 6}, 70, false, "B", "b"},
    {"C natural for a C flat card", {.step = 8, .kind = flat_key, .flats = 6}, 60, false, "C", " "},
    {"F sharp in G major", {.step = 5, .kind = sharp_key, .sharps = 1}, 78, true, "F", "#"},
    {"G flat for F sharp", {.step = 5, .kind = sharp_key, .sharps = 1}, 67, false, "G", " "},
    {"B flat in F major", {.step = 9, .kind = flat_key, .flats = 1}, 58, true, "B", "b"},
    {"middle C an octave up", {}, 72, true, "C", " "},
    {"C sharp in the key of C", {}, 61, false, "C", "#"},
    {"middle C in the bass clef, three octaves down",
     {.step = 3, .clef = bass_clef},
     24,
     true,
     "C",
     " "},
};

TEST(MidiAnswer, JudgesThePlayedPitchAsTheKeyNamesIt) {
    for (const Played& c : kPlayed) {
        CardScenario s("wait 0.05\nmidi " + std::to_string(c.note) + "\nwait 1\nshot answer",
                       c.card);
        EXPECT_FALSE(s.run()) << c.what;  // in the after-answer wait
        const auto judge = s.t.trace("judge");
        ASSERT_EQ(judge.size(), 1u) << c.what;
        EXPECT_EQ(judge[0]["right"], c.right) << c.what;
        EXPECT_EQ(judge[0]["letter"], c.letter) << c.what;
        EXPECT_EQ(judge[0]["accidental"], c.accidental) << c.what;
        EXPECT_EQ(judge[0]["by"], "midi") << c.what;
        EXPECT_EQ(judge[0]["midi"], c.note) << c.what;
        EXPECT_EQ(face_colour(s, "answer"), c.right ? kHappyFill : kSadFill) << c.what;
        EXPECT_TRUE(shows_reveal(s.t.shot("answer"))) << c.what;
    }
}

TEST(MidiAnswer, LooksExactlyLikeTheRightClickOnTheSameCell) {
    const CardSetup e_sharp{.step = 6, .kind = sharp_key, .sharps = 6};
    const std::string after = "\nwait 0.1\nshot face\nwait 1\nshot answer\nkey x\nwait 0.2";
    const std::string cell =
        std::to_string(test::accidental_cell_x('E')) + " " + std::to_string(test::kSharpCellY);
    CardScenario clicked("wait 0.05\nclick right " + cell + after, e_sharp);
    CardScenario played("wait 0.05\nmidi 77\nwait 0.1" + after, e_sharp);
    clicked.run();
    played.run();
    for (const char* shot : {"face", "answer"}) {
        EXPECT_EQ(played.t.shot(shot).pixels, clicked.t.shot(shot).pixels) << shot;
    }
    auto by_click = clicked.t.trace("judge").at(0);
    auto by_key = played.t.trace("judge").at(0);
    EXPECT_EQ(by_click["by"], "mouse");
    EXPECT_FALSE(by_click.contains("midi"));
    for (const char* field : {"right", "letter", "accidental"}) {
        EXPECT_EQ(by_key[field], by_click[field]) << field;
    }
    EXPECT_EQ(played.end, CardEnd::answered);
    EXPECT_EQ(clicked.end, CardEnd::answered);
}

TEST(MidiAnswer, APlayedKeyBringsTheNextCardOnceTheAnswerShows) {
    test::TestProgram t("wait 0.05\nmidi 60\nwait 0.5\nmidi 62\nwait 0.5");
    t.p.state.selection_index = 1;
    t.p.state.note_range = {16, 16};
    EXPECT_FALSE(t.run(begin_practice));
    EXPECT_EQ(t.trace("judge").size(), 1u);
    EXPECT_EQ(t.trace("card").size(), 2u);
}

TEST(MidiAnswer, NotesPlayedWithTheAnswerDoNotSkipIt) {
    // A chord answers once; its other notes, and notes played during the
    // face, are not taken as the key that brings the next card.
    CardScenario s("wait 0.05\nmidi 60\nmidi 64\nmidi 67\nwait 0.1\nmidi 65\nwait 1\nshot answer");
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.count("judge"), 1u);
    EXPECT_TRUE(shows_reveal(s.t.shot("answer")));
    EXPECT_FALSE(s.end.has_value());  // still waiting after the answer
}

// A chord as a hand strikes it: notes 50, 54 and 57, `gap` seconds apart.
std::string chord(const char* gap) {
    return std::string("midi 50\nwait ") + gap + "\nmidi 54\nwait " + gap + "\nmidi 57\n";
}

TEST(MidiAnswer, AChordOnACardAnswersOnceWithItsFirstNote) {
    for (const char* gap : {"0", "0.004", "0.008", "0.039"}) {
        CardScenario s("wait 0.05\n" + chord(gap) + "wait 1\nshot answer");
        EXPECT_FALSE(s.run()) << gap;  // still in the after-answer wait
        const auto judge = s.t.trace("judge");
        ASSERT_EQ(judge.size(), 1u) << gap;
        EXPECT_EQ(judge[0]["midi"], 50) << gap;
        EXPECT_TRUE(shows_reveal(s.t.shot("answer"))) << gap;
    }
}

TEST(MidiAnswer, AChordOnTheAnswerBringsOneCardAndAnswersNothingOnIt) {
    // Played 8 ms apart, or a slower hand's 39 ms (the last note 78 ms after the first).
    for (const char* gap : {"0.008", "0.039"}) {
        test::TestProgram t("wait 0.05\nkey x\nwait 0.5\n" + chord(gap) + "wait 0.5\nshot card");
        t.p.state.selection_index = 1;
        EXPECT_FALSE(t.run(begin_practice)) << gap;
        EXPECT_EQ(t.trace("card").size(), 2u) << gap;
        EXPECT_TRUE(t.trace("judge").empty()) << gap;
        EXPECT_FALSE(shows_reveal(t.shot("card"))) << gap;
    }
}

TEST(MidiAnswer, ANoteAfterTheChordIsTheNextKey) {
    // 86 ms after a key's first note, a note is a key of its own: on the
    // card the chord brought, it answers at once.
    test::TestProgram t("wait 0.05\nkey x\nwait 0.5\n" + chord("0.008") +
                        "wait 0.07\nmidi 62\nwait 1");
    t.p.state.selection_index = 1;
    EXPECT_FALSE(t.run(begin_practice));
    const auto cards = t.trace("card");
    ASSERT_EQ(cards.size(), 2u);
    const auto judge = t.trace("judge");
    ASSERT_EQ(judge.size(), 1u);
    EXPECT_EQ(judge[0]["midi"], 62);
    // The chord's first note brought the card; 62 came 86 ms after it.
    EXPECT_NEAR(judge[0]["t"].get<double>() - cards[1]["t"].get<double>(), 0.086, 0.002);
}

TEST(MidiAnswer, AfterTheHintAPlayedKeyAnswers) {
    // Notes played while the hint shows are dropped with the keys; the card
    // then waits again and a played key answers it.
    CardScenario s("wait 0.05\nkey h\nwait 0.05\nmidi 61\nwait 0.5\nmidi 60\nwait 1\nshot answer");
    EXPECT_FALSE(s.run());
    const auto judge = s.t.trace("judge");
    ASSERT_EQ(judge.size(), 1u);
    EXPECT_EQ(judge[0]["midi"], 60);
    EXPECT_EQ(judge[0]["right"], true);
    EXPECT_TRUE(shows_reveal(s.t.shot("answer")));
}

TEST(MidiAnswer, ABurstOfNotesAnswersOnceAndIsDropped) {
    std::string script = "wait 0.05\n";
    for (int i = 0; i < 5000; ++i) script += "midi " + std::to_string(i % 128) + "\n";
    script += "wait 1\nshot answer\nwait 1";
    CardScenario s(script);
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.count("judge"), 1u);
    EXPECT_EQ(s.t.trace("judge")[0]["midi"], 0);
    EXPECT_TRUE(shows_reveal(s.t.shot("answer")));
}

TEST(MidiAnswer, InPlayModeAKeySoundsItsPitchAndAnswersNothing) {
    CardScenario s("wait 0.05\nmidi 69\nwait 0.5\nmidi 60\nwait 0.5\nshot card");
    s.t.p.state.play_mode_on = true;
    EXPECT_FALSE(s.run());
    EXPECT_EQ(s.count("judge"), 0u);
    const auto tones = s.t.trace("tone");
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0]["hz"], 440);
    EXPECT_EQ(tones[0]["ticks"], 4);
    EXPECT_EQ(tones[1]["hz"], 262);
    EXPECT_FALSE(shows_reveal(s.t.shot("card")));
}

TEST(MidiAnswer, APlayedKeyEndsTheScreenSaverAndAnswersNothing) {
    // Keys played on the opening screen before it do not end it; the chord
    // played while it runs ends it, and the card that comes back is new and
    // unjudged.
    test::HeadlessRun run = test::run_headless(R"(
        wait 0.5
        midi 60
        wait 0.2
        key Enter
        wait 30
        shot saver
        midi 50
        wait 0.008
        midi 54
        wait 0.008
        midi 57
        wait 0.5
        shot card
    )",
                                               {"--seed", "5"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.screen_names(),
              (std::vector<std::string>{"opening", "flashcard", "saver", "flashcard"}));
    EXPECT_TRUE(run.events("judge").empty());
    EXPECT_EQ(run.events("card").size(), 2u);
    EXPECT_EQ(run.shot("saver").palette.size(), 256u);
    EXPECT_FALSE(shows_reveal(run.shot("card")));
}

TEST(MidiAnswer, TheOpeningScreenIgnoresPlayedKeys) {
    test::HeadlessRun run = test::run_headless(R"(
        wait 0.5
        midi 60
        midi 61
        wait 0.5
        shot opening
        key Enter
        wait 1
        shot card
    )",
                                               {"--seed", "3"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.screen_names(), (std::vector<std::string>{"opening", "flashcard"}));
    EXPECT_TRUE(run.events("judge").empty());
    EXPECT_TRUE(run.events("tone").empty());
    EXPECT_FALSE(shows_reveal(run.shot("card")));
}

}  // namespace
}  // namespace vmf
