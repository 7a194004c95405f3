// --names in whole scripted runs: the letters are the run without the option,
// byte for byte; German and fixed Do add the player's names to the trace.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/program_folder.h"

namespace vmf {
namespace {

using test::slurp;

// A card answered right in its sharp cell, the hint, a card answered wrong in
// a flat cell, play mode, a key that reveals a card unjudged.
constexpr const char* kScript = R"(wait 0.5
key Down
key Enter
wait 0.5
shot card
key h
wait 0.05
shot hint
wait 0.5
click right 45 7
wait 2
shot answered
click left 300 100
wait 0.5
click right 45 17
wait 2
shot answered_flat
click left 300 100
wait 0.5
click left 200 186
click left 300 100
wait 0.3
key x
wait 0.5
shot revealed
)";
constexpr const char* kShots[] = {"card", "hint", "answered", "answered_flat", "revealed"};

struct NamesRun : ::testing::Test, test::ProgramFolder {
    NamesRun() : test::ProgramFolder("flashcards-names") { file("s.txt", kScript); }

    // Runs the script into the folder `out`; gives the exit status.
    int run_into(const std::string& out, const std::string& options) {
        const auto r = run("--headless --script s.txt --seed 2 --date 2026-12-21 --shots " + out +
                           " --trace " + out + "/trace.jsonl --record " + out +
                           "/record.jsonl --audio-out " + out + "/sound.wav " + options);
        EXPECT_EQ(r.err, "") << options;
        return r.status;
    }
    std::vector<nlohmann::json> trace(const std::string& out) const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(slurp(path(out + "/trace.jsonl")));
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(NamesRun, TheLettersAreTheRunWithoutTheOptionByteForByte) {
    ASSERT_EQ(run_into("plain", ""), 0);
    ASSERT_EQ(run_into("letters", "--names letters"), 0);
    for (const std::string f : {"trace.jsonl", "record.jsonl", "sound.wav"}) {
        EXPECT_FALSE(slurp(path("plain/" + f)).empty()) << f;
        EXPECT_EQ(slurp(path("letters/" + f)), slurp(path("plain/" + f))) << f;
    }
    for (const std::string shot : kShots) {
        EXPECT_FALSE(slurp(path("plain/" + shot + ".png")).empty()) << shot;
        EXPECT_EQ(slurp(path("letters/" + shot + ".png")), slurp(path("plain/" + shot + ".png")))
            << shot;
    }
}

// The seed's cards: A sharp in F sharp answered A sharp, G in G answered A
// flat, D sharp in B revealed unjudged.
TEST_F(NamesRun, GermanAndFixedDoNameEveryCardAndAnswerAndKeepTheEnglishFields) {
    struct Case {
        const char* system;
        std::vector<std::string> cards;
        std::vector<std::string> answers;
    };
    const Case cases[] = {
        {"german", {"Ais", "G", "Dis"}, {"Ais", "As"}},
        {"solfege", {"La#", "Sol", "Re#"}, {"La#", "Lab"}},
    };
    ASSERT_EQ(run_into("plain", ""), 0);
    const auto plain = trace("plain");
    for (const Case& c : cases) {
        ASSERT_EQ(run_into(c.system, std::string("--names ") + c.system), 0);
        const auto named = trace(c.system);
        ASSERT_EQ(named.size(), plain.size()) << c.system;
        std::vector<std::string> cards, answers;
        for (size_t i = 0; i < named.size(); ++i) {
            nlohmann::json line = named[i];
            const bool card = line["event"] == "card", judge = line["event"] == "judge";
            if (card) cards.push_back(line.value("name", "?"));
            if (judge) answers.push_back(line.value("name", "?"));
            if (card || judge) line.erase("name");
            EXPECT_EQ(line, plain[i]) << c.system << ": the English fields stay as they are";
        }
        EXPECT_EQ(cards, c.cards) << c.system;
        EXPECT_EQ(answers, c.answers) << c.system;
        // The record keeps the cards in English, whatever the names shown.
        EXPECT_EQ(slurp(path(std::string(c.system) + "/record.jsonl")),
                  slurp(path("plain/record.jsonl")));
    }
}

}  // namespace
}  // namespace vmf
