// Practice with an end (--cards, --minutes) and the focused draw, as the real
// program runs them: the summary screen, the record's practice_end line, and
// the plain draw left exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/headless.h"
#include "support/program_folder.h"

namespace vmf {
namespace {

using nlohmann::json;
using test::slurp;

// GoogleTest builds a new fixture object for each test. The folder base supplies the paths, the
// files and the running of the program, and the two helpers read back the JSON lines it wrote.
struct PlannedPractice : ::testing::Test, test::ProgramFolder {
    PlannedPractice() : test::ProgramFolder("flashcards-planned") {}

    std::vector<json> lines(const std::string& name) const {
        return test::read_json_lines(path(name).string());
    }
    // Keeps the order of the trace, so an index into the result is the event's place among its
    // kind.
    static std::vector<json> of(const std::vector<json>& trace, const std::string& event) {
        std::vector<json> found;
        for (const json& e : trace)
            if (e["event"] == event) found.push_back(e);
        return found;
    }
};

std::string fixture(const std::string& name) {
    return slurp(std::string(FLASHCARDS_SOURCE_DIR) + "/tests/music/fixtures/" + name);
}

// Treble clef, key of C (the opening screen's first choice), then cards
// answered with a right click on A, B, C ... in turn, each taken away with a
// left click; `reveal_at` reveals that card with a key instead (not judged).
// Then a shot "end" and `after`.
std::string answering_script(int cards, int reveal_at = -1, double wait = 1,
                             const std::string& after = "click left 300 100\nwait 1\n") {
    // A card takes `wait` seconds and another half second after the left click. With the default
    // of -1 no card is revealed by a key.
    std::ostringstream s;
    s << "wait 0.5\nkey Enter\nwait 0.5\n";
    for (int i = 0; i < cards; ++i) {
        if (i == reveal_at)
            s << "key x\n";
        else
            s << "click right " << 29 + 64 * (i % 7) << " 7\n";
        // The click columns lie 64 apart and start over after seven: card 0 goes to x 29, card 6
        // to 413, card 7 to 29 again. The letters ignore what the card shows, so wrong answers are
        // expected among them.
        s << "wait " << wait << "\nclick left 300 100\nwait 0.5\n";
    }
    s << "shot end\n" << after;
    return s.str();
}

TEST_F(PlannedPractice, WithoutFocusTheCardsAreDrawnAsBefore) {
    file("cards.script", fixture("unfocused_cards.script"));
    // No plan, and two plans whose limits the script does not reach. All three must give the same
    // trace and record, byte for byte.
    for (const char* plan : {"", "--cards 500", "--minutes 100 --cards 30"}) {
        SCOPED_TRACE(plan);
        // The whole file is compared below, so the record of the previous plan must not still be
        // there.
        std::filesystem::remove(path("record.jsonl"));
        // Seed, date and time zone are fixed because the output is compared with stored files. The
        // member is called through this, since the new variable's name already hides it in its own
        // initialiser.
        const auto run =
            this->run(std::string("--headless --script cards.script --seed 5 --trace trace.jsonl "
                                  "--record record.jsonl --date 2026-12-20 ") +
                          plan,
                      "TZ=UTC");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(slurp(path("trace.jsonl")), fixture("unfocused_trace.jsonl"));
        EXPECT_EQ(slurp(path("record.jsonl")), fixture("unfocused_record.jsonl"));
    }
}

TEST_F(PlannedPractice, TenCardsEndAfterTheTenthJudgedAnswerWithTheSummaryAndItsRecordLine) {
    // Fourteen cards are scripted, more than needed. The fifth, at index 4, is revealed by a key
    // and not judged, so the tenth judged answer falls on the eleventh card.
    file("cards.script", answering_script(14, 4, 1.5));
    const auto run = this->run(
        "--headless --script cards.script --seed 3 --trace trace.jsonl --record record.jsonl "
        "--date 2026-12-20 --cards 10 --shots .",
        "TZ=UTC");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto trace = lines("trace.jsonl");
    EXPECT_EQ(of(trace, "judge").size(), 10u);
    EXPECT_EQ(of(trace, "card").size(), 11u) << "ten judged and one revealed by a key";
    std::vector<std::string> screens;
    for (const json& e : of(trace, "screen")) screens.push_back(e["name"]);
    ASSERT_GE(screens.size(), 13u);
    // One event for the opening screen and eleven for the cards fill 0 to 11, which puts the
    // summary at 12.
    EXPECT_EQ(screens[12], "practice_summary");
    EXPECT_EQ(screens[13], "opening") << "a left click leaves the summary";

    // The summary's figures are the record's.
    const auto record = lines("record.jsonl");
    // Ten answers and the closing line; the card revealed by a key leaves no line.
    ASSERT_EQ(record.size(), 11u);
    std::vector<int64_t> times;
    int64_t right = 0;
    for (size_t i = 0; i < 10; ++i) {
        // Only the closing line carries an "event" member, which tells it from an answer.
        EXPECT_FALSE(record[i].contains("event"));
        times.push_back(record[i]["answer_ms"]);
        right += record[i]["right"].get<bool>();
    }
    std::sort(times.begin(), times.end());
    const json& end = record[10];
    EXPECT_EQ(end["event"], "practice_end");
    EXPECT_EQ(end["cards"], 10);
    EXPECT_EQ(end["right"], right);
    // With ten times the median is the mean of the fifth and sixth, cut to a whole number: 800 and
    // 805 give 802.
    EXPECT_EQ(end["median_ms"], (times[4] + times[5]) / 2);
    EXPECT_EQ(end["planned_cards"], 10);
    // Taken as a copy, because the vector that holds it is a temporary and is gone after this
    // statement.
    const json summary = of(trace, "screen")[12];
    for (const char* figure : {"cards", "right", "median_ms", "practise_next"})
        EXPECT_EQ(summary[figure], end[figure]) << figure;
    EXPECT_LE(end["practise_next"].size(), 3u);
    EXPECT_GE(end["practise_next"].size(), 1u) << "some answers were wrong";

    // The summary's page: the program's frame, its letters, a face.
    std::ifstream shot(path("end.png"));
    EXPECT_TRUE(shot.good());

    // The readers of answers pass the summary's line over: the table has ten rows
    // and nothing is reported as skipped.
    const auto csv = this->run("--record record.jsonl --report answers.csv");
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.err, "");
    const std::string table = slurp(path("answers.csv"));
    // One heading line and ten answers.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 11);
}

// The page in the program's own look: its frame, its yellow title, the happy
// face on a white card; a left click or any key leaves it, a right click does not.
TEST(PracticeSummaryPage, ShowsTheFiguresInTheProgramsLookAndLeavesByAClickOrAKey) {
    for (const char* leave : {"click left 100 100", "key x", "key Esc"}) {
        SCOPED_TRACE(leave);
        // The right click and the shot "still" come before the leaving input, so one run shows
        // both what leaves the page and what does not.
        const auto run =
            test::run_headless(answering_script(2, -1, 1,
                                                "click right 100 100\nwait 1\nshot still\n" +
                                                    std::string(leave) + "\nwait 1\n"),
                               {"--seed", "3", "--cards", "2"});
        ASSERT_EQ(run.exit_status, 0) << run.errors;
        const auto screens = run.screen_names();
        ASSERT_GE(screens.size(), 4u);
        EXPECT_EQ(screens[3], "practice_summary");
        EXPECT_EQ(screens.back(), "opening");
        // Opening, two cards, summary and opening again.
        EXPECT_EQ(screens.size(), 5u) << "the right click left the summary on the screen";
        const Picture& page = run.shot("end");
        EXPECT_EQ(page.width, 320);
        EXPECT_EQ(page.pixel(1, 1), 12);
        EXPECT_EQ(page.pixel(3, 3), 11);
        EXPECT_EQ(page.pixel(234, 14), 15) << "the face's card";
        EXPECT_EQ(page.pixel(266, 30), 14) << "the face";
        // The area is one text line of 14 cells, 8 pixels each, from x 24 to 135, just the length
        // of the title.
        int title = 0;
        for (int y = 16; y < 24; ++y)
            for (int x = 24; x < 136; ++x) title += page.pixel(x, y) == 14;
        EXPECT_GT(title, 100) << "PRACTICE DONE! in yellow";
        // Every pixel must match the shot taken before the right click.
        EXPECT_EQ(run.shot("still").pixels, page.pixels);
    }
}

TEST_F(PlannedPractice, MinutesEndAtTheFirstCardPastTheTime) {
    // A card takes 2.5 seconds here, so 40 of them last about 100 seconds and the script cannot
    // run out before the half minute does.
    file("cards.script", answering_script(40, -1, 2));
    const auto run = this->run(
        "--headless --script cards.script --seed 3 --trace trace.jsonl --record record.jsonl "
        "--date 2026-12-20 --minutes 0.5",
        "TZ=UTC");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto trace = lines("trace.jsonl");
    const double began = of(trace, "practice").at(0)["t"];
    double summary_at = -1;
    double last_card = -1;
    for (const json& e : trace) {
        // Cards count only until the summary appears; the clicks left over in the script go on
        // after it and may start another practice.
        if (e["event"] == "card" && summary_at < 0) last_card = e["t"];
        if (e["event"] == "screen" && e["name"] == "practice_summary") summary_at = e["t"];
    }
    ASSERT_GT(summary_at, 0);
    EXPECT_LT(last_card, began + 30) << "no card begins after the time";
    EXPECT_GE(summary_at, began + 30);
    // The time is looked at between cards, so the summary may come late by up to a card's 2.5
    // seconds, with one second to spare.
    EXPECT_LT(summary_at, began + 30 + 3.5) << "the summary comes instead of the next card";
    const auto record = lines("record.jsonl");
    EXPECT_EQ(record.back()["event"], "practice_end");
    // Each line before the closing one is a judged answer.
    EXPECT_EQ(record.back()["cards"], int64_t(record.size()) - 1);
    EXPECT_EQ(record.back()["planned_minutes"], 0.5);
}

TEST_F(PlannedPractice, FocusDrawsFromTheChoicesByTheRecordTheSameWayEveryTime) {
    // A record of bass cards and treble cards in every key.
    std::string record;
    for (int i = 0; i < 40; ++i) {
        const bool bass = i % 2 == 0;
        // Every answer is wrong, so every card in the record counts as missed. Clefs alternate,
        // positions run from 13 to 19 and each third card is in D: number 3 is treble, position
        // 16, key D.
        record += std::string(R"({"time":"2026-12-19T10:00:00+00:00","clef":")") +
                  (bass ? "bass" : "treble") + R"(","position":)" + std::to_string(13 + i % 7) +
                  R"(,"key_name":")" + (i % 3 == 0 ? "D" : "C") +
                  R"(","letter":"C","accidental":"","right":false,"answer_ms":800})" + "\n";
    }
    file("old.jsonl", record);
    file("cards.script", [] {
        // Treble clef, sharp keys, at most 2 sharps; 150 cards revealed by keys.
        std::string s = "wait 0.5\nkey Down\nkey 2\nkey Enter\nwait 0.5\n";
        // Two keys a card, one to reveal it and one to go on, so nothing is judged during the run.
        for (int i = 0; i < 150; ++i) s += "key x\nwait 0.3\nkey x\nwait 0.3\n";
        return s;
    }());
    auto focused = [&](const std::string& seed) {
        // Each run starts from the same record, whatever an earlier one wrote to it; otherwise
        // equal seeds could not be compared.
        std::filesystem::copy_file(path("old.jsonl"), path("record.jsonl"),
                                   std::filesystem::copy_options::overwrite_existing);
        const auto run = this->run(
            "--headless --script cards.script --trace trace.jsonl "
            "--record record.jsonl --focus --seed " +
            seed);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return slurp(path("trace.jsonl"));
    };
    const std::string first = focused("8");
    EXPECT_EQ(focused("8"), first);
    EXPECT_NE(focused("9"), first);

    // Runs seed 8 once more because the run with seed 9 has overwritten the trace.
    focused("8");
    const auto cards = of(lines("trace.jsonl"), "card");
    ASSERT_GE(cards.size(), 140u);
    int missed_before = 0;
    // Focus may only weigh cards within the choices made on the opening screen. The bass cards
    // missed in the record must not bring in a bass card, nor may a key go past two sharps.
    for (const json& c : cards) {
        EXPECT_EQ(c["clef"], 1);
        EXPECT_EQ(c["key_kind"], 0);
        EXPECT_LE(c["sharps"], 2);
        ASSERT_TRUE(c.contains("focus"));
        for (const char* why : {"weight", "misses", "seen"}) EXPECT_TRUE(c["focus"].contains(why));
        if (c["focus"]["misses"] > 0) ++missed_before;
    }
    EXPECT_GT(missed_before, 0) << "the treble cards missed in the record come";
}

TEST_F(PlannedPractice, BadValuesAndFocusWithoutARecordAreRefused) {
    // The script exists, so the case that names it is refused for the missing record and not for a
    // missing file.
    file("s.script", "wait 1\n");
    // A message may be just the start of the expected text, as it is searched for within the error
    // output. 1e3 is refused for its form, since 1000 minutes would be within the limit.
    const std::pair<std::string, std::string> cases[] = {
        {"--cards 0", "--cards needs a whole number from 1 to 10000, not '0'"},
        {"--cards x", "--cards needs a whole number from 1 to 10000, not 'x'"},
        {"--cards -3", "--cards needs a whole number"},
        {"--cards 10001", "--cards needs a whole number"},
        {"--minutes -1", "--minutes needs a number of minutes above 0, at most 1440, not '-1'"},
        {"--minutes 0", "--minutes needs a number of minutes above 0"},
        {"--minutes inf", "--minutes needs a number of minutes above 0"},
        {"--minutes 1e3", "--minutes needs a number of minutes above 0"},
        {"--minutes", "--minutes needs a value"},
        {"--focus --no-record", "--focus has nothing to read with --no-record"},
        {"--focus --headless --script s.script", "--focus has nothing to read"},
        {"--focus=yes", "--focus takes no value"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args);
        const auto before = files();
        // The trace option would leave a new file if anything ran. It also puts another option
        // right behind the bare --minutes, which must not be taken as its value.
        const auto run = this->run(args + " --trace t.jsonl");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("flashcards: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // The refusal is a single line, without a usage text after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        EXPECT_EQ(files(), before) << "nothing runs";
    }
}

}  // namespace
}  // namespace vmf
