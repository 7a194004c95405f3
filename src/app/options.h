// The command line: options that start with "--", and the command tail made of
// every other word.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "values/name_system.h"

namespace vmf {

struct Options {
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    bool headless = false;
    bool no_mouse = false;
    bool no_midi = false;
    std::string midi_port;  // empty: every MIDI input
    std::optional<uint64_t> seed;
    std::string script_path;               // empty: the player drives the program in a window
    std::optional<std::string> shots_dir;  // default: the current folder
    std::string trace_path;
    std::optional<int> clock_seconds;  // time of day at the start, seconds since midnight
    std::string audio_out;
    std::string command_tail;  // the other words, joined by single blanks
    // --- the record of answers and its report ---
    std::string player = "default";  // letters, digits, '-' and '_' only
    bool no_record = false;          // keep no answers
    std::string record_path;         // empty: the player's file (not in a scripted run)
    std::string report_path;         // draw the report (.png or .csv) and end
    bool open_report = false;        // draw the report to the pictures folder and open it
    int report_days = 30;            // the days the report's charts cover
    std::optional<int> date_days;    // the date of the run, days since 1970-01-01
    // --names: how the notes are named to the player
    NameSystem names = NameSystem::letters;
    // --- focus and a practice with an end ---
    bool focus = false;  // cards drawn by the player's record
    int cards = 0;       // end practice after this many judged answers (0: never)
    double minutes = 0;  // end practice at the first card after this time (0: never)
};

struct OptionsParse {
    Options options;
    std::string error;  // one line naming the problem; empty when the line is good
    bool ok() const { return error.empty(); }
};

// The arguments after the program's name.
OptionsParse parse_options(const std::vector<std::string>& args);
OptionsParse parse_options(int argc, const char* const* argv);

// "HH:MM:SS" as seconds since midnight; nothing for an impossible time.
std::optional<int> parse_clock(const std::string& text);

// "YYYY-MM-DD" as days since 1970-01-01; nothing for an impossible date.
std::optional<int> parse_date(const std::string& text);

inline constexpr size_t kLongestPlayerName = 64;

// True for a player name the record may use: 1 to 64 letters, digits, '-' and '_'.
bool is_player_name(const std::string& name);

// What --help prints.
std::string usage_text();
// What --version prints.
std::string version_text();

}  // namespace vmf
