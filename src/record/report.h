// The progress report: what the record says about the last days, and the
// picture of it drawn as the program draws its screens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/picture.h"
#include "record/kept_answer.h"

namespace vmf {

struct Tally {
    int64_t asked = 0;
    int64_t right = 0;
};

struct MissedNote {
    std::string name;  // as a teacher names it: "F#4 treble, in D"
    int64_t missed = 0;
    int64_t asked = 0;
    // The card's English letter, accidental ("", "#", "b") and key, and the
    // rest of its name ("4 treble"), for naming the note in another system.
    std::string letter, accidental, key_name, octave_and_clef;
};

// The keys of the report's keyboards, by the note they sound: from the black
// key at the keyboard's left edge (B flat 1, MIDI note 34) to F6 (89), the
// key an E sharp 6 sounds on, just right of the keyboard's last key.
inline constexpr int kLowestKeyNote = 34;
inline constexpr size_t kKeyNotes = 56;

// The MIDI note a card's note sounds: its place on the staff (1 = D6, 16 =
// middle C, 31 = B1) with its accidental ("", "#" or "b"). E sharp sounds on
// the F key, C flat on the B key.
int sounding_note(StaffPosition position, std::string_view accidental);

// The note as written, with the octave of its letter: "F#4", "Cb4", "B1".
std::string written_note(StaffPosition position, std::string_view letter,
                         std::string_view accidental);
// A card focus dwells on, for the report.
struct FocusNote {
    std::string name;  // "F#5 treble, in D"
    double weight = 1;
    int64_t misses = 0;
    int64_t seen = 0;
};

struct ReportSummary {
    std::string player;  // whose answers the record holds (most of them)
    int first_day = 0;   // days since 1970, the first and the last day covered
    int last_day = 0;
    int64_t kept = 0;  // every answer of the record, also those before the first day
    Tally total;       // the answers of the days covered
    // By the key the note sounds on: index sounding_note() - kLowestKeyNote.
    std::array<Tally, kKeyNotes> treble{};
    std::array<Tally, kKeyNotes> bass{};
    std::vector<Tally> days;              // first_day to last_day
    std::vector<int64_t> median_ms;       // per day; -1 for a day without answers
    std::vector<int64_t> practised_ms;    // per day: the time at the cards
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
    // Per day, each answer's second of the day and its answer time.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> answers_;
    std::vector<MissedNote> notes_;                         // every note asked, unsorted
    std::vector<std::pair<std::string, int64_t>> players_;  // the names in the record
};

// The picture: the keyboards, the days and the notes missed most one above
// the other, 640 pixels across; or one page saying the record is empty.
Picture draw_report(const ReportSummary& summary);

// The record as a table, a header and one row per answer.
std::string csv_header();
std::string csv_row(const KeptAnswer& a);

// "21 Dec 2026" for a day counted from 1970.
std::string day_text(int days);

}  // namespace vmf
