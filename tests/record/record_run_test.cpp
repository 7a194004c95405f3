// The record as the real program keeps it: one line per judged answer, in the
// file the options choose, and nothing in the home folder from a script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/report_run.h"
#include "support/headless.h"
#include "support/program_folder.h"

namespace vmf {
namespace {

namespace fs = std::filesystem;
using test::slurp;

// The tests here run the real program on a script in a folder of their own and then read the files
// it left there. ProgramFolder supplies that folder and the calls that write a file, run the
// program and list what exists. A typical test goes in this order: write the script, run with a
// fixed seed and date, check the exit status, then read the record back line by line. The seed
// decides which cards are drawn, so the pixel positions clicked and the answers expected belong
// together: changing one means working out the other again.
struct RecordRun : ::testing::Test, test::ProgramFolder {
    RecordRun() : test::ProgramFolder("flashcards-record") {}
};

// Sharp keys, treble clef. Seed 2 gives: A# in F#, answered A# (right);
// G in G, answered B (wrong); a card answered with a key (revealed, not
// judged); C in G, answered C (right).
constexpr const char* kThreeAnswers = R"(wait 0.5
key Down
key Enter
wait 0.5
click right 45 7
wait 2
click left 300 100
wait 0.5
click right 84 7
wait 1.5
click left 300 100
wait 0.5
key x
wait 1
click left 300 100
wait 0.5
click right 150 16
wait 1
)";

// A line that is not whole JSON makes parse throw, which fails the test, so this also checks that
// the text holds nothing but JSON lines. The newline at the end gives no extra empty line, since
// getline stops there. The ordered kind of JSON keeps the fields in the order of the file.
std::vector<nlohmann::ordered_json> lines_of(const std::string& text) {
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

TEST_F(RecordRun, EveryJudgedAnswerIsOneLineWithTheCardTheAnswerAndTheSettings) {
    file("cards.script", kThreeAnswers);
    // The local name run hides the method of the same name even in its own initialiser, hence
    // this->. The date and TZ=UTC pin the day and the offset that the time pattern below expects.
    const auto run = this->run(
        "--headless --script cards.script --seed 2 --date 2026-12-20 --record answers.jsonl "
        "--trace trace.jsonl --player ann",
        "TZ=UTC");
    // Everything below reads files of this run, so a failed run ends the test here with the
    // program's own message.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string text = slurp(path("answers.jsonl"));
    ASSERT_FALSE(text.empty());
    // The last line must be closed, or the next answer appended would run on from it.
    EXPECT_EQ(text.back(), '\n');
    const auto lines = lines_of(text);
    // Four cards are shown but one is only revealed, so three lines are kept. The size is asserted
    // because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);

    // The order counts as well as the names, because the two vectors are compared element by
    // element. A field added to the record has to be added here in its place.
    const std::vector<std::string> fields{"time",
                                          "player",
                                          "clef",
                                          "position",
                                          "step",
                                          "key_kind",
                                          "sharps",
                                          "flats",
                                          "key_name",
                                          "letter",
                                          "accidental",
                                          "answer_letter",
                                          "answer_accidental",
                                          "right",
                                          "answer_ms",
                                          "by",
                                          "selection_index",
                                          "key_family",
                                          "clef_mode",
                                          "accidental_choices",
                                          "note_range"};
    for (const auto& line : lines) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : line.items()) keys.push_back(key);
        EXPECT_EQ(keys, fields);
        EXPECT_EQ(line["player"], "ann");
        EXPECT_EQ(line["by"], "mouse");
        EXPECT_EQ(line["clef"], "treble");
        EXPECT_EQ(line["key_kind"], "sharp");
        EXPECT_EQ(line["selection_index"], 2);
        EXPECT_EQ(line["key_family"], "sharp");
        EXPECT_EQ(line["clef_mode"], "treble");
        EXPECT_EQ(line["accidental_choices"], 8);
        // The positions checked below, 18, 5 and 16, all lie within these two ends.
        EXPECT_EQ(line["note_range"], nlohmann::ordered_json::array({1, 19}));
        // The whole text must match. Only the seconds are left open: the script's waits add up to
        // 8 seconds, so a run that begins at 12:00:00 stays within that minute.
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(),
                                     std::regex(R"(2026-12-20T12:00:\d\d\+00:00)")))
            << line["time"];
    }
    // The card as it was drawn and the answer as it was judged.
    EXPECT_EQ(lines[0]["position"], 18);
    // The step is one less than the position: 18 gives 17.
    EXPECT_EQ(lines[0]["step"], 17);
    // F sharp major is written with six sharps, A sharp among them.
    EXPECT_EQ(lines[0]["sharps"], 6);
    EXPECT_EQ(lines[0]["key_name"], "F#");
    EXPECT_EQ(lines[0]["letter"], "A");
    EXPECT_EQ(lines[0]["accidental"], "#");
    // Letter and accidental both agree with the card, which is what makes this answer right.
    EXPECT_EQ(lines[0]["answer_letter"], "A");
    EXPECT_EQ(lines[0]["answer_accidental"], "#");
    EXPECT_EQ(lines[0]["right"], true);

    EXPECT_EQ(lines[1]["position"], 5);
    EXPECT_EQ(lines[1]["key_name"], "G");  // the card's padding blank is not kept
    EXPECT_EQ(lines[1]["letter"], "G");
    EXPECT_EQ(lines[1]["accidental"], "");
    // The card's own letter and the answered one are kept side by side, so a wrong answer can
    // still be read back as G taken for B.
    EXPECT_EQ(lines[1]["answer_letter"], "B");
    EXPECT_EQ(lines[1]["right"], false);

    // This is the fourth card drawn. The third was revealed with a key and left no line, so the
    // lines and the cards no longer share their numbers.
    EXPECT_EQ(lines[2]["position"], 16);
    EXPECT_EQ(lines[2]["letter"], "C");
    EXPECT_EQ(lines[2]["right"], true);

    // The answer time runs from the card on the screen to the judged click,
    // as the trace's clock has it.
    const auto trace = test::read_json_lines(path("trace.jsonl").string());
    // The trace's times are in seconds, and are gathered in the order in which the events
    // happened.
    std::vector<double> cards, judged;
    for (const auto& e : trace) {
        if (e["event"] == "card") cards.push_back(e["t"]);
        if (e["event"] == "judge") judged.push_back(e["t"]);
    }
    ASSERT_EQ(cards.size(), 4u);
    ASSERT_EQ(judged.size(), 3u);
    // The revealed card, cards[2], is left out, so the third judged answer is measured from
    // cards[3]. Pairing by plain index would count the time spent on the revealed card too.
    const double card_of_answer[3] = {cards[0], cards[1], cards[3]};
    for (size_t i = 0; i < 3; ++i) {
        // Seconds become milliseconds here: a card at 1.5 judged at 2.25 has to be kept as 750.
        // The tolerance of 1 ms allows for rounding.
        EXPECT_NEAR(lines[i]["answer_ms"].get<double>(), (judged[i] - card_of_answer[i]) * 1000,
                    1.0)
            << i;
    }

    // The same script keeps the same lines.
    const auto again = this->run(
        "--headless --script cards.script --seed 2 --date 2026-12-20 --record again.jsonl "
        "--player ann",
        "TZ=UTC");
    // This run has no trace, so equal text also shows that tracing does not alter the record. The
    // times and answer_ms are part of the comparison, so they may not depend on how fast the
    // machine is.
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(slurp(path("again.jsonl")), text);
}

// The judge's verdict is what the record keeps and the report counts: F
// answered for F sharp (seed 26: F# in A, treble) is wrong in both.
TEST_F(RecordRun, AWrongAccidentalIsWrongInTheRecordAndInTheReport) {
    // The click picks F without an accidental, so the letter is right and only the sharp is
    // missing.
    file("f.script", "wait 0.5\nkey Down\nkey Enter\nwait 0.5\nclick right 339 7\nwait 1.5\n");
    const auto run = this->run(
        "--headless --script f.script --seed 26 --date 2026-12-20 --record answers.jsonl "
        "--trace trace.jsonl");
    ASSERT_EQ(run.status, 0) << run.err;
    // A fresh json value is null, and it stays null if the trace has no judge event, which the
    // check after the loop catches. With several such events the last would count.
    nlohmann::json judged;
    for (const auto& e : test::read_json_lines(path("trace.jsonl").string()))
        if (e["event"] == "judge") judged = e;
    ASSERT_FALSE(judged.is_null());
    EXPECT_EQ(judged["right"], false);
    const auto lines = lines_of(slurp(path("answers.jsonl")));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["letter"], "F");
    EXPECT_EQ(lines[0]["accidental"], "#");
    EXPECT_EQ(lines[0]["answer_letter"], "F");
    EXPECT_EQ(lines[0]["answer_accidental"], "");
    // The record is held against the trace's verdict itself, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(lines[0]["right"].get<bool>(), judged["right"].get<bool>());

    const auto table = this->run("--report t.csv --record answers.jsonl");
    ASSERT_EQ(table.status, 0) << table.err;
    // The cells follow the record's order: key A, letter F, accidental #, answered F, an empty
    // accidental, then the verdict. The empty cell between two commas is the missing sharp.
    EXPECT_NE(slurp(path("t.csv")).find(",A,F,#,F,,false,"), std::string::npos)
        << slurp(path("t.csv"));
    Options options;
    // The date is the one the run was given, so the answer falls on a day the report covers,
    // whatever day the test is run.
    options.date_days = days_from_date("2026-12-20");
    ReportSummary summary;
    std::ostringstream warnings;
    std::string error;
    // The summary is made inside the test, without the program, so that its sums can be read as
    // numbers instead of from a picture.
    ASSERT_TRUE(
        summarize_record({path("answers.jsonl").string()}, options, summary, warnings, error))
        << error;
    EXPECT_EQ(summary.total.asked, 1);
    EXPECT_EQ(summary.total.right, 0);
    ASSERT_EQ(summary.most_missed.size(), 1u);
    EXPECT_EQ(summary.most_missed[0].name, "F#4 treble, in A");
    // Position 13 with a sharp sounds as MIDI note 66, and taking off the lowest key's note turns
    // that into an index. One index lower is F itself, note 65, which must stay at zero.
    const size_t f_sharp = size_t(sounding_note(13, "#") - kLowestKeyNote);
    EXPECT_EQ(summary.treble[f_sharp].asked, 1);
    EXPECT_EQ(summary.treble[f_sharp].right, 0);
    EXPECT_EQ(summary.treble[f_sharp - 1].asked, 0) << "not on the F key";
}

// No letter is clicked here: the answered letter has to come from the number of the key played,
// such as 60 giving C. The left click between the two notes brings up the second card.
TEST_F(RecordRun, AnAnswerPlayedOnAMidiKeyboardIsKeptAsOne) {
    // Seed 3: A in C, played as A (69, right); E in C, played as middle C (wrong).
    file("midi.script",
         "wait 0.5\nkey Enter\nwait 0.5\nmidi 69\nwait 2\nclick left 300 100\n"
         "wait 0.5\nmidi 60\nwait 1\n");
    const auto run = this->run(
        "--headless --script midi.script --seed 3 --date 2026-12-20 --record answers.jsonl");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = lines_of(slurp(path("answers.jsonl")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["by"], "midi");
    EXPECT_EQ(lines[0]["right"], true);
    EXPECT_EQ(lines[1]["by"], "midi");
    EXPECT_EQ(lines[1]["letter"], "E");
    EXPECT_EQ(lines[1]["answer_letter"], "C");
    EXPECT_EQ(lines[1]["right"], false);
}

TEST_F(RecordRun, AnswersAreAddedToTheRecordAfterAHalfLineLeftByACrash) {
    file("cards.script", kThreeAnswers);
    // The text stops inside a field name and has no newline, as when a write is cut off.
    file("answers.jsonl", "{\"time\":\"2026-12-19T10:00:00+00:00\",\"pla");
    const auto run = this->run(
        "--headless --script cards.script --seed 2 --date 2026-12-20 --record answers.jsonl",
        "TZ=UTC");
    ASSERT_EQ(run.status, 0) << run.err;
    // The lines are split by hand because lines_of would throw on the half line.
    std::istringstream in(slurp(path("answers.jsonl")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // One half line and three answers. Had the first answer been joined to the half line, there
    // would be only three lines and that answer would be lost.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "{\"time\":\"2026-12-19T10:00:00+00:00\",\"pla");
    // The count starts at 1 to pass over the half line, and accept gives false on bad JSON instead
    // of throwing.
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(nlohmann::json::accept(lines[i])) << i;
}

TEST_F(RecordRun, AScriptedRunWithoutRecordKeepsNothingAnywhere) {
    file("cards.script", kThreeAnswers);
    fs::create_directories(path("home"));
    // Both variables point into the test's folder, so a record kept by mistake would land there
    // and not in the real home of whoever runs the tests.
    const auto run = this->run("--headless --script cards.script --seed 2",
                               "HOME=\"$PWD/home\" XDG_STATE_HOME=\"$PWD/state\"");
    ASSERT_EQ(run.status, 0) << run.err;
    // The home folder was made by the test itself. A state folder in this list would mean that the
    // run had begun to keep a record.
    EXPECT_EQ(files(), (std::vector<std::string>{"cards.script", "home"}));
}

TEST_F(RecordRun, RefusesPlayerNamesThatCouldLeaveTheFolderAndBadValues) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The values sit just outside what is taken: 0 is one below the range of days, 3x begins with
    // a good number, and 30 February has the right form but is no day.
    const Case cases[] = {
        {"--player ../x", "--player takes letters, digits, - and _ only, not '../x'"},
        {"--player a/b", "--player takes letters, digits, - and _ only, not 'a/b'"},
        {"--player ''", "--player needs a value"},
        {"--player .hidden", "--player takes letters, digits, - and _ only, not '.hidden'"},
        {"--days 0 --report r.png", "--days needs a whole number from 1 to 365, not '0'"},
        {"--days 3x --report r.png", "--days needs a whole number from 1 to 365, not '3x'"},
        {"--date 2026-02-30 --report r.png", "--date needs a date YYYY-MM-DD, not '2026-02-30'"},
        {"--report r.txt", "--report writes a .png picture or a .csv table, not 'r.txt'"},
        {"--no-record --record r.jsonl", "--no-record and --record FILE cannot go together"},
        {"--no-record --report r.png", "--no-record leaves no answers to report"},
    };
    for (const Case& c : cases) {
        const auto run = this->run(c.args, "HOME=\"$PWD\"");
        EXPECT_EQ(run.status, 2) << c.args;
        // The whole of the error output is compared, so a second line or a usage text would fail
        // too.
        EXPECT_EQ(run.err, std::string("flashcards: ") + c.message + "\n") << c.args;
    }
    // One look after all the cases is enough, because nothing deletes files in between.
    EXPECT_EQ(files(), std::vector<std::string>{});
}

TEST_F(RecordRun, ARecordThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    file("cards.script", kThreeAnswers);
    fs::create_directories(path("folder"));
    // The script is a good one, so the refusal can only come from the record.
    const auto run = this->run("--headless --script cards.script --record folder");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "flashcards: cannot write the record to folder: it is a folder\n");
    // The two names differ as text, and the files have to be recognised as one all the same.
    const auto over_script = this->run("--headless --script cards.script --record ./cards.script");
    EXPECT_EQ(over_script.status, 2);
    EXPECT_EQ(over_script.err,
              "flashcards: the script and the record are the same file: ./cards.script\n");
    // Answers appended to the script would have made it longer.
    EXPECT_EQ(slurp(path("cards.script")), kThreeAnswers);
}

}  // namespace
}  // namespace vmf
