// One answer as the record keeps it: the card, the answer given, how and how
// fast, and the settings in force. One JSON object a line in the record file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/answer_keeper.h"
#include "values/session_state.h"

namespace vmf {

struct KeptAnswer {
    std::string time;    // wall clock, ISO 8601 with the offset: 2026-12-21T17:04:09+01:00
    std::string player;  // letters, digits, '-' and '_'
    // --- the card ---
    int clef = treble_clef;
    StaffPosition position = 1;
    int step = 0;
    int key_kind = c_key;
    int sharps = 0;
    int flats = 0;
    std::string key_name;    // as the card names it, without the blank: "D", "Bb"
    std::string letter;      // "A" to "G"
    std::string accidental;  // "", "#" or "b"
    // --- the answer ---
    std::string answer_letter;
    std::string answer_accidental;  // "", "#" or "b"
    bool right = false;
    int64_t answer_ms = 0;
    std::string by;        // "mouse", "touch" or "midi"
    bool focused = false;  // drawn by --focus (kept only when true)
    // --- the settings in force ---
    int selection_index = 1;
    int key_family = key_of_c;
    int clef_mode = treble_clef_mode;
    int accidental_choices = 8;
    NoteRange note_range{};

    // The note named as on the card: "F# in D", "Cb in Gb", "E in C".
    std::string note_name() const { return letter + accidental + " in " + key_name; }
    // The local date of the answer, "YYYY-MM-DD" (the first ten characters of time).
    std::string_view date() const { return std::string_view(time).substr(0, 10); }
};

// "YYYY-MM-DD" (only the first ten characters are read) as days since
// 1970-01-01; nothing for a text that is not a real date.
std::optional<int> days_from_date(std::string_view date);

// The answer just judged, with the card and the settings from the session.
KeptAnswer kept_answer(const SessionState& s, const JudgedAnswer& judged, std::string time,
                       std::string player);

// The record's line for an answer, with its newline.
std::string answer_line(const KeptAnswer& a);

// The record's line for the end of a planned practice, with its newline:
// "event": "practice_end" and the summary's figures. Readers of answers pass
// such lines over.
std::string practice_end_line(const PracticeSummary& summary, std::string time, std::string player);

// What a line of the record is.
enum class RecordLine { answer, event, not_answer };

// Reads one line: an answer into a; a line with an "event" and a time, no
// answer (a.time and a.player are read, the event's name into *event); or
// neither (garbage, a half line, an answer with a field missing or of the
// wrong kind).
RecordLine read_record_line(std::string_view line, KeptAnswer& a, std::string* event = nullptr);

// Reads one line of the record; false when it is not an answer (garbage, a
// half line, a field missing or of the wrong kind). Unknown fields are left
// alone, so later versions may add some.
bool parse_answer_line(std::string_view line, KeptAnswer& a);

// Names used in the record for the music values.
const char* clef_word(int clef);            // "treble", "bass"
const char* key_kind_word(int key_kind);    // "sharp", "flat", "c"
const char* key_family_word(int family);    // "c", "sharp", "flat", "flat_and_sharp"
const char* clef_mode_word(int clef_mode);  // "treble", "bass", "both"

}  // namespace vmf
