// The progress report: what the record says about the last days, and the
// picture of it drawn as the program draws its screens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/picture.h"
#include "record/kept_answer.h"

namespace vmf {

struct Tally {
    int64_t asked = 0;
    int64_t right = 0;
};

struct MissedNote {
    std::string name;  // as on the card: "F# in D"
    int64_t missed = 0;
    int64_t asked = 0;
};

// A card focus dwells on, for the report.
struct FocusNote {
    std::string name;  // "F#5 in D, treble"
    double weight = 1;
    int64_t misses = 0;
    int64_t seen = 0;
};

struct ReportSummary {
    std::string player;
    int first_day = 0;  // days since 1970, the first and the last day covered
    int last_day = 0;
    int64_t kept = 0;  // every answer of the record, also those before the first day
    Tally total;       // the answers of the days covered
    // By white key of the keyboard, 0 (B1) to 31 (E6): key k is position 31 - k.
    std::array<Tally, 32> treble{};
    std::array<Tally, 32> bass{};
    std::vector<Tally> days;              // first_day to last_day
    std::vector<int64_t> median_ms;       // per day; -1 for a day without answers
    std::vector<MissedNote> most_missed;  // at most five, the most missed first
    // --- focus and planned practice (their page only when the record has either) ---
    std::vector<int64_t> planned;        // per day: the practices that ended as planned
    int64_t focused = 0;                 // answers to cards drawn by focus, in the whole record
    std::vector<FocusNote> focus_notes;  // the cards focus dwells on now, the heaviest first
};

// Adds up the answers of the days from last_day - days + 1 to last_day.
class ReportBuilder {
public:
    ReportBuilder(std::string player, int last_day, int days);
    void add(const KeptAnswer& a);
    // A line of the record that is no answer: a planned practice's end.
    void add_event(const std::string& event, const KeptAnswer& line);
    // Takes in what another builder of the same days added up.
    void merge(ReportBuilder&& other);
    ReportSummary finish();

private:
    ReportSummary summary_;
    std::vector<std::vector<int32_t>> answer_ms_;  // per day
    std::vector<MissedNote> notes_;                // every note asked, unsorted
};

// The picture: two 640 x 350 pages one above the other (the keyboards; the
// days and the notes missed most), or one page saying the record is empty.
Picture draw_report(const ReportSummary& summary);

// The record as a table, a header and one row per answer.
std::string csv_header();
std::string csv_row(const KeptAnswer& a);

// "21 Dec 2026" for a day counted from 1970.
std::string day_text(int days);

}  // namespace vmf
