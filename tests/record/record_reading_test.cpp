// Reading a record in blocks and threads gives what one plain pass gives, and
// the report's sums follow the days, the keys and the notes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "record/record_file.h"
#include "record/report.h"

namespace vmf {
namespace {

KeptAnswer answer(const std::string& date, StaffPosition position, bool right, int64_t ms,
                  const std::string& letter = "C", const std::string& accidental = "",
                  const std::string& key = "C") {
    KeptAnswer a;
    a.time = date + "T10:00:00+01:00";
    a.player = "ann";
    a.clef = position <= 12 ? treble_clef : bass_clef;
    a.position = position;
    a.letter = letter;
    a.accidental = accidental;
    a.key_name = key;
    a.right = right;
    a.answer_ms = ms;
    return a;
}

// Over 60,000 lines (several blocks of the reader), with lines that are not
// answers here and there, one of them the very last, cut short, and the ends
// of planned practices, which are events, neither answers nor skipped.
std::string long_record(int64_t& answers, std::vector<int64_t>& bad_lines, int64_t& events) {
    std::string text;
    answers = 0;
    events = 0;
    for (int64_t line = 1; line <= 60001; ++line) {
        if (line % 5003 == 0) {
            PracticeSummary end;
            end.cards = 10;
            end.right = 10;  // a number where an answer has true or false
            end.practise_next = {"C4 treble, in C"};
            text += practice_end_line(end, "2026-12-15T10:00:00+01:00", "ann");
            ++events;
        } else if (line % 9973 == 0) {
            text += "{\"time\":\"garbage\n";
            bad_lines.push_back(line);
        } else if (line == 60001) {
            text += "{\"time\":\"2026-12-01T10:0";
            bad_lines.push_back(line);
        } else {
            text += answer_line(answer("2026-12-" + std::to_string(10 + line % 20),
                                       1 + int(line % 31), line % 3 != 0, line % 1000));
            ++answers;
        }
    }
    return text;
}

TEST(RecordReading, ThreadsAndBlocksReadWhatOnePlainPassReads) {
    int64_t answers = 0, events = 0;
    std::vector<int64_t> bad;
    const std::string text = long_record(answers, bad, events);
    ASSERT_GT(text.size(), size_t(3) * 1024 * 1024);

    // Each answer as the line it came from says it: its place, date and time.
    using Seen = std::tuple<StaffPosition, std::string, int64_t>;
    const auto seen = [](const KeptAnswer& a) { return Seen{a.position, a.time, a.answer_ms}; };
    std::istringstream plain(text);
    ReportBuilder one("ann", *days_from_date("2026-12-30"), 30);
    std::vector<Seen> in_order;
    const RecordReading r1 = read_record(plain, [&](const KeptAnswer& a) {
        one.add(a);
        in_order.push_back(seen(a));
    });
    EXPECT_EQ(r1.answers, answers);
    EXPECT_EQ(r1.events, events);
    EXPECT_EQ(r1.skipped, int64_t(bad.size()));
    EXPECT_EQ(r1.first_skipped, bad.front());

    std::istringstream shared(text);
    std::vector<ReportBuilder> builders(3, ReportBuilder("ann", *days_from_date("2026-12-30"), 30));
    std::vector<std::vector<Seen>> block_parts(builders.size());
    std::vector<AnswerSink> sinks;
    for (size_t i = 0; i < builders.size(); ++i)
        sinks.push_back([&b = builders[i], &part = block_parts[i], &seen](const KeptAnswer& a) {
            b.add(a);
            part.push_back(seen(a));
        });
    std::vector<EventSink> event_sinks;
    for (auto& b : builders)
        event_sinks.push_back(
            [&b](const std::string& e, const KeptAnswer& line) { b.add_event(e, line); });
    // After each block the sinks' parts, taken in order, are the record's order.
    std::vector<Seen> blocks_in_order;
    int blocks = 0;
    const RecordReading r3 = read_record_in_parallel(shared, sinks, event_sinks, [&] {
        ++blocks;
        for (auto& part : block_parts) {
            blocks_in_order.insert(blocks_in_order.end(), part.begin(), part.end());
            part.clear();
        }
    });
    EXPECT_GE(blocks, 3);
    EXPECT_TRUE(blocks_in_order == in_order) << "the answers of the blocks out of order";
    EXPECT_EQ(r3.answers, r1.answers);
    EXPECT_EQ(r3.events, r1.events);
    EXPECT_EQ(r3.skipped, r1.skipped);
    EXPECT_EQ(r3.first_skipped, r1.first_skipped);
    builders[0].merge(std::move(builders[1]));
    builders[0].merge(std::move(builders[2]));
    const ReportSummary a = one.finish();
    const ReportSummary b = builders[0].finish();
    EXPECT_EQ(a.kept, b.kept);
    EXPECT_EQ(a.total.asked, b.total.asked);
    EXPECT_EQ(a.total.right, b.total.right);
    EXPECT_EQ(a.median_ms, b.median_ms);
    EXPECT_EQ(b.planned[14], events) << "every practice's end on its day, 15 December";
    for (size_t k = 0; k < 32; ++k) {
        EXPECT_EQ(a.treble[k].asked, b.treble[k].asked) << k;
        EXPECT_EQ(a.bass[k].right, b.bass[k].right) << k;
    }
    EXPECT_EQ(r1.warning("r.jsonl"),
              "r.jsonl: 7 lines are not answers and were skipped (the first is line 9973)");
}

TEST(ReportSums, DaysKeysMediansAndTheNotesMissedMost) {
    ReportBuilder b("default", *days_from_date("2026-12-30"), 3);  // 28 to 30 December
    b.add(answer("2026-12-27", 16, false, 100));                   // before the days covered
    b.add(answer("2026-12-28", 16, true, 1000));                   // middle C, bass clef
    b.add(answer("2026-12-28", 16, false, 3000));
    b.add(answer("2026-12-28", 1, false, 2000, "D", "#", "E"));  // D6, treble
    b.add(answer("2026-12-30", 1, false, 500, "D", "#", "E"));
    b.add(answer("2026-12-30", 2, false, 700, "C", "#", "D"));
    b.add(answer("2026-12-31", 2, false, 700, "C", "#", "D"));  // after the last day
    const ReportSummary s = b.finish();
    EXPECT_EQ(s.kept, 7);
    EXPECT_EQ(s.total.asked, 5);
    EXPECT_EQ(s.total.right, 1);
    ASSERT_EQ(s.days.size(), 3u);
    EXPECT_EQ(s.days[0].asked, 3);
    EXPECT_EQ(s.days[1].asked, 0);
    EXPECT_EQ(s.days[2].asked, 2);
    // 1000, 2000, 3000 -> 2000; none; 500, 700 -> 600.
    EXPECT_EQ(s.median_ms, (std::vector<int64_t>{2000, -1, 600}));
    // Each note counts on the key it sounds on: D sharp 6 on the black key
    // above D6, not on D6 itself.
    auto key = [](StaffPosition position, const char* accidental) {
        return size_t(sounding_note(position, accidental) - kLowestKeyNote);
    };
    EXPECT_EQ(s.bass[key(16, "")].asked, 2);
    EXPECT_EQ(s.bass[key(16, "")].right, 1);
    EXPECT_EQ(s.treble[key(1, "#")].asked, 2);
    EXPECT_EQ(s.treble[key(1, "")].asked, 0);
    EXPECT_EQ(s.treble[key(2, "#")].asked, 1);
    ASSERT_EQ(s.most_missed.size(), 3u);
    EXPECT_EQ(s.most_missed[0].name, "D#6 treble, in E");
    EXPECT_EQ(s.most_missed[0].missed, 2);
    // Missed once each: the one missed every time comes first.
    EXPECT_EQ(s.most_missed[1].name, "C#6 treble, in D");
    EXPECT_EQ(s.most_missed[2].name, "C4 bass, in C");
    EXPECT_EQ(s.most_missed[2].asked, 2);
    EXPECT_EQ(s.player, "ann");
}

TEST(ReportSums, NotesAreNamedWithTheirOctaveAndKeysBySound) {
    struct Case {
        StaffPosition position;
        const char* letter;
        const char* accidental;
        const char* written;
        int sounds;  // MIDI
    };
    const Case cases[] = {
        {16, "C", "", "C4", 60},   {16, "C", "b", "Cb4", 59}, {17, "B", "#", "B#3", 60},
        {13, "F", "#", "F#4", 66}, {14, "E", "#", "E#4", 65}, {1, "D", "", "D6", 86},
        {31, "B", "", "B1", 35},   {31, "B", "b", "Bb1", 34}, {23, "C", "", "C3", 48},
        {24, "B", "", "B2", 47},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written_note(c.position, c.letter, c.accidental), c.written);
        EXPECT_EQ(sounding_note(c.position, c.accidental), c.sounds) << c.written;
    }
}

TEST(ReportSums, MinutesPractisedCountTheSittingsAndTheRecordsPlayerIsNamed) {
    ReportBuilder b("default", *days_from_date("2026-12-28"), 1);
    auto at = [](const char* time, int64_t ms, const char* player) {
        KeptAnswer a = answer("2026-12-28", 16, true, ms);
        a.time = std::string("2026-12-28T") + time + "+01:00";
        a.player = player;
        return a;
    };
    b.add(at("10:01:00", 1000, "ann"));
    b.add(at("10:00:00", 4000, "ann"));  // the first of the sitting, though written later
    b.add(at("10:00:30", 1000, "bob"));
    b.add(at("11:00:00", 2000, "ann"));  // a new sitting
    const ReportSummary s = b.finish();
    EXPECT_EQ(s.practised_ms, (std::vector<int64_t>{4000 + 30000 + 30000 + 2000}));
    EXPECT_EQ(s.player, "ann and 1 other");
}

}  // namespace
}  // namespace vmf
