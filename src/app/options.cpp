/*
 * Turns the words of the command line into an Options value, or into one error message. Each word
 * goes to an option or to the tail; small parsers check the values and return nothing for a bad
 * one, which parse_options turns into a message. The first error ends the walk. Only when all
 * words are read are the options checked against each other, since they may come in any order, and
 * the tail is joined last.
 */
#include "app/options.h"

#include "record/kept_answer.h"

#include <algorithm>
#include <charconv>
#include <locale>
#include <sstream>
#include <string_view>

#include "host/shown_text.h"
#include "music/note_names.h"

namespace vmf {

namespace {

bool ends_with_either(const std::string& text, std::string_view a, std::string_view b) {
    std::string_view t = text;
    // The comparison is strict, so a bare ".png" without a name before it is refused. Case counts
    // too: "a.PNG" does not match.
    return (t.size() > a.size() && t.ends_with(a)) || (t.size() > b.size() && t.ends_with(b));
}

bool is_option(const std::string& word) {
    // "--" alone also passes, which lets parse_options find the end marker and keeps value() from
    // taking it as a value.
    return word.size() >= 2 && word.compare(0, 2, "--") == 0;
}

// Only these exact words match; "-hV" or "-x" goes to the tail like an ordinary word.
bool is_short_option(const std::string& word) { return word == "-h" || word == "-V"; }

// Mended: a negative seed used to be taken as its 64-bit pattern (-5 became
// 18446744073709551611); a seed is a whole number of 0 or more.
std::optional<uint64_t> parse_seed(const std::string& text) {
    // The first character must be a digit, which also refuses an empty text, a sign or a leading
    // space.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading must reach the end of the text, so "12x" is refused although 12 was read. A number
    // above 18446744073709551615 does not fit and sets ec.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// A whole number from lowest to highest, nothing otherwise.
std::optional<int> parse_count(const std::string& text, int lowest, int highest) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both limits are allowed values. "-5" is read as a number and then falls below a lowest of 1,
    // while "+5" already fails, because from_chars takes no plus sign.
    if (ec != std::errc() || ptr != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// The error messages in parse_options spell these three limits out as text, and usage_text repeats
// the 365. A change here must be made there too.
constexpr int kMostReportDays = 365;
constexpr int kMostPlannedCards = 10000;
constexpr double kMostPlannedMinutes = 1440;

// A number of minutes above 0, at most a day: "20", "2.5".
std::optional<double> parse_minutes(const std::string& text) {
    // Digits with at most one point among them; read in the C locale (the
    // web edition's library has no from_chars for decimals).
    if (text.empty() || std::count(text.begin(), text.end(), '.') > 1 ||
        !std::all_of(text.begin(), text.end(),
                     [](char c) { return c == '.' || (c >= '0' && c <= '9'); }) ||
        text == ".")
        return std::nullopt;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    // Only digits and one point can get this far, so nothing is left over to check after the
    // number. "0" and "0.0" fail the test above 0, "1440" passes and "1440.5" does not.
    if (!(in >> value) || !(value > 0) || value > kMostPlannedMinutes) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> parse_date(const std::string& text) {
    // Only the length is tested here, so "2026-1-5" with its 8 characters is refused at once;
    // days_from_date judges the rest.
    if (text.size() != 10) return std::nullopt;
    return days_from_date(text);
}

bool is_player_name(const std::string& name) {
    if (name.empty() || name.size() > kLongestPlayerName) return false;
    for (char c : name) {
        // The ranges are compared directly, so the locale cannot widen them. The name becomes part
        // of the record's file name, and neither a slash nor a dot gets through.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

std::optional<int> parse_clock(const std::string& text) {
    // Exactly hh:mm:ss, two digits each.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    int fields[3];
    for (int i = 0; i < 3; ++i) {
        // The fields start at characters 0, 3 and 6, just past the colons tested above.
        char tens = text[3 * i];
        char ones = text[3 * i + 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
        fields[i] = (tens - '0') * 10 + (ones - '0');
    }
    // The last time accepted is 23:59:59; 24:00:00 is refused.
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
    // Seconds since midnight: "01:02:03" gives 3600 + 120 + 3 = 3723.
    return fields[0] * 3600 + fields[1] * 60 + fields[2];
}

// Walks the words once, with value() moving the index on when an option takes the next word. On an
// error the options may be partly filled, so a caller must look at the error first. When an option
// with a value is repeated, the later value replaces the earlier one.
OptionsParse parse_options(const std::vector<std::string>& args) {
    OptionsParse result;
    Options& o = result.options;
    std::vector<std::string> tail;
    bool options_ended = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // A reference to the option's own word, which stays the same when value() moves i on.
        const std::string& word = args[i];
        // The short forms every command-line user tries first.
        if (!options_ended && is_short_option(word)) {
            (word == "-h" ? o.help : o.version) = true;
            continue;
        }
        // Tested before "--" is looked for, so only the first "--" ends the options and a second
        // one becomes part of the tail.
        if (options_ended || !is_option(word)) {
            tail.push_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        std::string name = word;
        std::optional<std::string> inline_value;
        // Split at the first equals sign only, so "--record=a=b" names the file "a=b".
        if (auto eq = word.find('='); eq != std::string::npos) {
            name = word.substr(0, eq);
            inline_value = word.substr(eq + 1);
        }
        // Sets a switch. "--focus=yes" is an error, not a way to turn it on, and leaves the field
        // as it was.
        auto flag = [&](bool& field) {
            if (inline_value) {
                result.error = shown(name) + " takes no value";
                return;
            }
            field = true;
        };
        // The value of an option: the rest of "--name=value", or the next word.
        auto value = [&]() -> std::optional<std::string> {
            // A value after the equals sign may begin with two dashes, as in "--record=--x"; as a
            // separate word it would be taken for the next option. "--record=" with nothing after
            // it is an error.
            if (inline_value) {
                if (inline_value->empty()) result.error = shown(name) + " needs a value";
                return inline_value->empty() ? std::nullopt : inline_value;
            }
            // Only words with two dashes are held back. In "--seed -5" the "-5" is taken as the
            // value, so the user gets the message about seeds and not one about a missing value.
            if (i + 1 >= args.size() || is_option(args[i + 1]) || args[i + 1].empty()) {
                result.error = shown(name) + " needs a value";
                return std::nullopt;
            }
            // Moving i here keeps the loop from reading the value again as a tail word.
            return args[++i];
        };
        if (name == "--help") {
            flag(o.help);
        } else if (name == "--version") {
            flag(o.version);
        } else if (name == "--fullscreen") {
            flag(o.fullscreen);
        } else if (name == "--headless") {
            flag(o.headless);
        } else if (name == "--no-mouse") {
            flag(o.no_mouse);
        } else if (name == "--no-midi") {
            flag(o.no_midi);
        } else if (name == "--midi") {
            if (auto v = value()) o.midi_port = *v;
        } else if (name == "--seed") {
            if (auto v = value()) {
                // The result is stored even when it is empty, and the test below reads the field
                // itself to tell whether the value was good.
                o.seed = parse_seed(*v);
                if (!o.seed)
                    result.error =
                        "--seed needs a whole number of 0 or more, not " + shown_quoted(*v);
            }
        } else if (name == "--script") {
            if (auto v = value()) o.script_path = *v;
        } else if (name == "--shots") {
            if (auto v = value()) o.shots_dir = *v;
        } else if (name == "--trace") {
            if (auto v = value()) o.trace_path = *v;
        } else if (name == "--audio-out") {
            if (auto v = value()) o.audio_out = *v;
        } else if (name == "--clock") {
            if (auto v = value()) {
                o.clock_seconds = parse_clock(*v);
                if (!o.clock_seconds)
                    result.error = "--clock needs a time of day HH:MM:SS, not " + shown_quoted(*v);
            }
        } else if (name == "--player") {
            if (auto v = value()) {
                // Stored before the checks; a bad name then comes back together with an error. The
                // length is tested first, because is_player_name also refuses long names and would
                // lead to the message about letters.
                o.player = *v;
                // Mended: the value was shown raw, and a name too long was
                // refused as one of the wrong letters.
                if (v->size() > kLongestPlayerName)
                    result.error = "--player takes a name of at most " +
                                   std::to_string(kLongestPlayerName) + " characters, not " +
                                   std::to_string(v->size()) + ": " + shown_quoted(*v);
                else if (!is_player_name(*v))
                    result.error =
                        "--player takes letters, digits, - and _ only, not " + shown_quoted(*v);
            }
        } else if (name == "--no-record") {
            flag(o.no_record);
        } else if (name == "--record") {
            if (auto v = value()) o.record_path = *v;
        } else if (name == "--report") {
            if (auto v = value()) {
                o.report_path = *v;
                // The ending is checked while the options are read, so a wrong one is reported
                // before a report is begun.
                if (!ends_with_either(*v, ".png", ".csv"))
                    result.error =
                        "--report writes a .png picture or a .csv table, not " + shown_quoted(*v);
            }
        } else if (name == "--open-report") {
            flag(o.open_report);
        } else if (name == "--days") {
            if (auto v = value()) {
                // The count goes through a local value, so a refused one leaves the number of days
                // already in the options untouched.
                auto days = parse_count(*v, 1, kMostReportDays);
                if (days)
                    o.report_days = *days;
                else
                    result.error =
                        "--days needs a whole number from 1 to 365, not " + shown_quoted(*v);
            }
        } else if (name == "--date") {
            if (auto v = value()) {
                o.date_days = parse_date(*v);
                if (!o.date_days)
                    result.error = "--date needs a date YYYY-MM-DD, not " + shown_quoted(*v);
            }
        } else if (name == "--names") {
            if (auto v = value()) {
                if (auto system = name_system_named(*v))
                    o.names = *system;
                else
                    result.error =
                        "--names takes letters, german or solfege, not " + shown_quoted(*v);
            }
        } else if (name == "--focus") {
            flag(o.focus);
        } else if (name == "--cards") {
            if (auto v = value()) {
                auto cards = parse_count(*v, 1, kMostPlannedCards);
                if (cards)
                    o.cards = *cards;
                else
                    result.error =
                        "--cards needs a whole number from 1 to 10000, not " + shown_quoted(*v);
            }
        } else if (name == "--minutes") {
            if (auto v = value()) {
                auto minutes = parse_minutes(*v);
                if (minutes)
                    o.minutes = *minutes;
                else
                    result.error =
                        "--minutes needs a number of minutes above 0, at most 1440, not " +
                        shown_quoted(*v);
            }
        } else {
            result.error = "unknown option " + shown(name) + " (see --help)";
        }
        // Leaves at the first error, so a later word cannot replace its message.
        if (!result.error.empty()) return result;
    }
    // Help and version come before the checks below, so "--help --headless" is no error. A bad
    // word is still reported, as in "--help --bogus", since the walk has ended by then. The tail
    // stays empty on this way out.
    if (o.help || o.version) return result;
    // Only this direction is an error; a script without --headless passes.
    if (o.headless && o.script_path.empty()) {
        result.error = "--headless needs --script FILE";
        return result;
    }
    if (o.no_midi && !o.midi_port.empty()) {
        result.error = "--midi and --no-midi exclude each other";
        return result;
    }
    if (!o.midi_port.empty() && !o.script_path.empty()) {
        result.error = "--midi works only in the window (a script plays its notes with 'midi N')";
        return result;
    }
    if (!o.audio_out.empty() && o.script_path.empty()) {
        result.error = "--audio-out works only in a scripted run (--headless --script FILE)";
        return result;
    }
    if (o.no_record && !o.record_path.empty()) {
        result.error = "--no-record and --record FILE cannot go together";
        return result;
    }
    // Comes after the check of --no-record against --record, so at this point no file can have
    // been named beside --no-record.
    if (o.no_record && (!o.report_path.empty() || o.open_report)) {
        result.error = "--no-record leaves no answers to report";
        return result;
    }
    if (!o.report_path.empty() && o.open_report) {
        result.error = "--report FILE and --open-report cannot go together";
        return result;
    }
    if ((!o.report_path.empty() || o.open_report) && !o.script_path.empty()) {
        result.error = "a report is drawn without a script; leave out --script";
        return result;
    }
    // These are the cases in which chosen_record gives an empty place by choice: no record wanted,
    // or a scripted run without a named file. A scripted run with --record passes and has a
    // history to read.
    if (o.focus && o.record_path.empty() && (o.no_record || !o.script_path.empty())) {
        result.error = o.no_record ? "--focus has nothing to read with --no-record"
                                   : "--focus has nothing to read: a scripted run reads a "
                                     "record only with --record FILE";
        return result;
    }
    // The words are joined with single spaces, so "T30" and "x" give "T30 x". A quoted word with a
    // space in it looks the same afterwards as two words.
    for (size_t i = 0; i < tail.size(); ++i) {
        if (i > 0) o.command_tail += ' ';
        o.command_tail += tail[i];
    }
    return result;
}

OptionsParse parse_options(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name. With no further words the list is empty
    // and the options keep their defaults.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse_options(args);
}

// The program's name and version first, as a tool reading it expects; the
// title on the next line.
std::string version_text() {
    // The version joins the neighbouring literals at compile time, so FLASHCARDS_VERSION must be
    // defined as a quoted string.
    return "flashcards " FLASHCARDS_VERSION "\nVORELLA'S MUSIC FLASHCARDS\n";
}

std::string usage_text() {
    // One literal put together from its lines, with no link to the parser: an option added to or
    // changed in parse_options must be entered here by hand. Each line carries its own line break,
    // and the columns are kept with spaces.
    return "Usage: flashcards [OPTIONS] [TAIL...]\n"
           "\n"
           "VORELLA'S MUSIC FLASHCARDS: a note-reading drill. Name the note on the card\n"
           "with a right click on its letter, sharp or flat.\n"
           "\n"
           "Options:\n"
           "  -h, --help         show this text and end\n"
           "  -V, --version      show the version and end\n"
           "  --fullscreen       start full screen (F11 or Alt+Enter switch)\n"
           "  --seed N           seed the random cards with the whole number N\n"
           "  --headless         no window and no sound device; needs --script\n"
           "  --script FILE      take the input from a script instead of a player; a\n"
           "                     scripted run is always headless\n"
           "  --shots DIR        where the script's shots go (default: this folder)\n"
           "  --trace FILE       write what the program does as JSON lines\n"
           "  --clock HH:MM:SS   the time of day at the start, also in the window\n"
           "                     (default: 12:00:00 in a scripted run, else the real time)\n"
           "  --audio-out FILE   scripted run: write the speaker as a 16-bit WAV file\n"
           "  --no-mouse         run as if there were no mouse (keyboard only)\n"
           "  --midi PORT        listen only to the MIDI inputs whose names contain PORT\n"
           "  --no-midi          listen to no MIDI keyboard (default: every MIDI input,\n"
           "                     also ones plugged in later)\n"
           "  --names SYSTEM     name the notes in letters (C D E, the default), german\n"
           "                     (H for B, B for B flat, Fis, Es) or solfege (fixed Do:\n"
           "                     Do Re Mi Fa Sol La Si)\n"
           "\n"
           "Every answer is kept in $XDG_STATE_HOME/flashcards/PLAYER.jsonl\n"
           "(~/.local/state/flashcards/default.jsonl); a scripted run keeps none\n"
           "unless given --record FILE.\n"
           "  --player NAME      whose answers: letters, digits, - and _ (default)\n"
           "  --no-record        keep no answers\n"
           "  --record FILE      keep the answers in FILE, or report on FILE\n"
           "  --report OUT       draw the progress report to OUT.png, or write the\n"
           "                     answers as a table to OUT.csv, and end\n"
           "  --open-report      draw the report into the pictures (or cache) folder\n"
           "                     and open it\n"
           "  --days N           the report covers the last N days (30; 1 to 365)\n"
           "  --date YYYY-MM-DD  the date of the run: the report's last day, and the\n"
           "                     day a scripted run's answers are kept with (today)\n"
           "  --focus            draw the cards this player missed or answered slowly\n"
           "                     more often, the ones known well less often\n"
           "  --cards N          end practice after N judged answers, with a summary\n"
           "  --minutes M        end practice at the first card after M minutes\n"
           "  --                 end the options: every later word is part of the tail\n"
           "\n"
           "The other words form the command tail: T30 starts the screen saver after\n"
           "30 seconds without mouse movement (the default is 25).\n"
           "\n"
           "Script commands, one a line ('#' starts a comment):\n"
           "  wait S, move X Y, press B, release B, click B X Y, key K, shot NAME,\n"
           "  midi N, quit\n"
           "  (B is left, right or middle; X is 0 to 639 across, Y one per pixel line;\n"
           "  K is one character or Enter Esc Space Tab Backspace Up Down Left Right;\n"
           "  N is a MIDI note number, 0 to 127, played as on a MIDI keyboard)\n"
           "A script is a file or a pipe of at most 64 MiB, its lines at most 4096\n"
           "characters. SIGTERM, SIGINT and SIGHUP end the program as closing it does.\n";
}

}  // namespace vmf
