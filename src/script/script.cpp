/*
 * Turns the text of an input script into a list of timed commands, or into one error message that
 * names its line. split_words cuts a line into words, parse_line checks them and hands commands to
 * add, which stamps them with a running script clock. wait and click move that clock on; the other
 * commands take the time it has reached. The first error ends the parse and drops the commands
 * gathered so far. The words are views into the source text, which the script result holds on to.
 */
#include "script/script.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>

#include "host/keys.h"
#include "host/shown_text.h"

namespace vmf {

namespace {

// Used twice by a click, between press and release and again after the release, so a click takes
// 0.2 s of script time.
constexpr ScriptTime kClickPause = kNanosPerSecond / 10;
// Far beyond any run, and far from overflowing the clock.
constexpr ScriptTime kLongestScript = ScriptTime{1'000'000'000} * kNanosPerSecond;

struct NamedKey {
    std::string_view name;
    std::string_view key;
};

constexpr std::array<NamedKey, 9> kNamedKeys = {{
    {"Enter", kEnterKey},
    {"Esc", kEscKey},
    {"Space", kSpaceKey},
    {"Tab", kTabKey},
    {"Backspace", kBackspaceKey},
    {"Up", kUpKey},
    {"Down", kDownKey},
    {"Left", kLeftKey},
    {"Right", kRightKey},
}};

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A carriage return counts as blank, so lines ending in CR LF give the same words as plain ones.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of a line up to its comment. A '#' that begins a word starts the
// comment, except as the key of `key #`.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        std::string_view word = line.substr(start, i - start);
        // The line key # # note gives the words key and #: the first # follows key directly, while
        // the second comes too late for the exception and starts the comment.
        bool key_hash = word == "#" && words.size() == 1 && words[0] == "key";
        if (word.front() == '#' && !key_hash) break;
        words.push_back(word);
    }
    return words;
}

// A decimal number of seconds ("2", "0.25", ".5") as nanoseconds; digits past
// the ninth decimal are dropped.
std::optional<ScriptTime> parse_seconds(std::string_view word) {
    ScriptTime whole = 0;
    ScriptTime fraction = 0;
    // The place value of the last decimal read. For .25 it falls to 100,000,000 and then
    // 10,000,000, adding 200,000,000 and 50,000,000; once it is 1, further digits add nothing.
    ScriptTime scale = kNanosPerSecond;
    bool any_digit = false;
    bool in_fraction = false;
    for (char c : word) {
        if (c == '.' && !in_fraction) {
            in_fraction = true;
        } else if (c >= '0' && c <= '9') {
            any_digit = true;
            if (!in_fraction) {
                whole = whole * 10 + (c - '0');
                // Checked at each digit, so a long number is refused well before the
                // multiplication by 10 could overflow.
                if (whole > kLongestScript / kNanosPerSecond) return std::nullopt;
            } else if (scale > 1) {
                scale /= 10;
                fraction += (c - '0') * scale;
            }
        } else {
            return std::nullopt;
        }
    }
    // Refuses an empty word and a lone point; 2. with nothing after the point passes as 2 seconds.
    if (!any_digit) return std::nullopt;
    return whole * kNanosPerSecond + fraction;
}

std::optional<int> parse_coordinate(std::string_view word) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The number must use up the whole word: 12px is refused, and so is +5, as from_chars takes no
    // plus sign.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    if (value < -32768 || value > 32767) return std::nullopt;
    return value;
}

// One bit for each button; 0 means the word names none.
uint8_t parse_button(std::string_view word) {
    if (same_ignoring_case(word, "left")) return 1;
    if (same_ignoring_case(word, "right")) return 2;
    if (same_ignoring_case(word, "middle")) return 4;
    return 0;
}

std::string quoted(std::string_view word) { return shown_quoted(word); }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Good for one run: the clock and the quit time are not set back, and run moves the result out.
class Parser {
public:
    ScriptParse run(std::shared_ptr<const std::string> source) {
        // The view stays valid after the move below, since the pointer moves and the string itself
        // does not.
        std::string_view text = *source;
        result_.script.source = std::move(source);
        // Mended: a script saved with a byte-order mark failed on its first
        // word, with the culprit invisible in the message.
        size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
        int line_number = 0;
        // With <= the empty rest after a final newline is visited too, and an empty script counts
        // as one empty line, which parses without error.
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            ++line_number;
            std::string error =
                end - pos > kLongestScriptLine
                    ? "longer than " + std::to_string(kLongestScriptLine) + " characters"
                    : parse_line(split_words(text.substr(pos, end - pos)), line_number);
            if (!error.empty()) {
                result_.error = "line " + std::to_string(line_number) + ": " + error;
                // The message is already a string of its own, so letting go of the source here
                // does not touch it.
                result_.script = {};
                return std::move(result_);
            }
            pos = end + 1;
        }
        // Without quit the script ends where the clock stands after the last line, so a closing
        // wait adds to its length.
        result_.script.end = quit_at_ ? *quit_at_ : now_;
        return std::move(result_);
    }

private:
    void add(ScriptCommand command) {
        // Lines after quit are still parsed, so a mistake there still fails the script.
        if (quit_at_) return;  // nothing after quit takes effect
        command.at = now_;
        result_.script.commands.push_back(std::move(command));
    }

    std::string pass(std::string_view word) {
        auto length = parse_seconds(word);
        if (!length) return "'wait' needs a number of seconds, not " + quoted(word);
        // Compares with the time that is left instead of adding first, so the sum cannot overflow.
        if (*length > kLongestScript - now_) return "the script runs too long";
        now_ += *length;
        return {};
    }

    // Gives an empty string on success, also for a blank or comment line, and otherwise the error
    // without its line number, which run puts in front.
    std::string parse_line(const std::vector<std::string_view>& words, int line) {
        if (words.empty()) return {};
        std::string_view name = words[0];
        size_t values = words.size() - 1;
        auto count_error = [&](size_t wanted, std::string_view what) -> std::string {
            if (values == wanted) return {};
            return quoted(name) + " takes " + std::string(what);
        };
        ScriptCommand c;
        c.line = line;
        if (name == "wait") {
            if (auto e = count_error(1, "one number of seconds"); !e.empty()) return e;
            return pass(words[1]);
        }
        if (name == "move") {
            if (auto e = count_error(2, "X and Y"); !e.empty()) return e;
            auto x = parse_coordinate(words[1]);
            auto y = parse_coordinate(words[2]);
            // Names the first word that failed: when x is good, y is the culprit.
            if (!x || !y) return "'move' needs two whole numbers, not " + quoted(words[x ? 2 : 1]);
            c.action = ScriptAction::move;
            c.x = *x;
            c.y = *y;
            add(c);
            return {};
        }
        if (name == "press" || name == "release") {
            if (auto e = count_error(1, "a button: left, right or middle"); !e.empty()) return e;
            c.button = parse_button(words[1]);
            if (!c.button) return "unknown button " + quoted(words[1]) + " (left, right or middle)";
            c.action = name == "press" ? ScriptAction::press : ScriptAction::release;
            add(c);
            return {};
        }
        if (name == "click") {
            if (auto e = count_error(3, "a button, X and Y"); !e.empty()) return e;
            uint8_t button = parse_button(words[1]);
            if (!button) return "unknown button " + quoted(words[1]) + " (left, right or middle)";
            auto x = parse_coordinate(words[2]);
            auto y = parse_coordinate(words[3]);
            if (!x || !y) return "'click' needs two whole numbers, not " + quoted(words[x ? 3 : 2]);
            c.x = *x;
            c.y = *y;
            c.button = button;
            c.action = ScriptAction::move;
            // add takes a copy, so c can be changed and handed over again. A click at 2 s gives
            // move and press at 2.0 and release at 2.1, and the next command stands at 2.2.
            add(c);
            c.action = ScriptAction::press;
            add(c);
            now_ += kClickPause;
            c.action = ScriptAction::release;
            add(c);
            now_ += kClickPause;
            return {};
        }
        if (name == "key") {
            if (auto e = count_error(1, "one key"); !e.empty()) return e;
            c.text = script_key(words[1]);
            if (c.text.empty()) return "unknown key " + quoted(words[1]);
            c.action = ScriptAction::key;
            add(c);
            return {};
        }
        if (name == "shot") {
            if (auto e = count_error(1, "one name"); !e.empty()) return e;
            if (!valid_shot_name(words[1]))
                return "the shot name " + quoted(words[1]) + " must stay inside the shots folder";
            c.action = ScriptAction::shot;
            c.text = words[1];
            add(c);
            return {};
        }
        if (name == "midi") {
            if (auto e = count_error(1, "one note number, 0 to 127"); !e.empty()) return e;
            // Read as a coordinate, then held to 0 to 127; the note number travels in x.
            auto note = parse_coordinate(words[1]);
            if (!note || *note < 0 || *note > 127)
                return "'midi' needs a note number from 0 to 127, not " + quoted(words[1]);
            c.action = ScriptAction::midi;
            c.x = *note;
            add(c);
            return {};
        }
        if (name == "quit") {
            if (auto e = count_error(0, "nothing more"); !e.empty()) return e;
            if (!quit_at_) quit_at_ = now_;
            return {};
        }
        return "unknown command " + quoted(name);
    }

    ScriptParse result_;
    ScriptTime now_ = 0;
    std::optional<ScriptTime> quit_at_;
};

}  // namespace

std::string_view script_key(std::string_view word) {
    if (word.size() == 1) {
        unsigned char c = static_cast<unsigned char>(word[0]);
        // Printable ASCII stands for itself; a space is refused and has to be written Space.
        if (c > ' ' && c < 127) return word;
        return {};
    }
    for (const auto& named : kNamedKeys) {
        if (same_ignoring_case(word, named.name)) return named.key;
    }
    return {};
}

bool valid_shot_name(std::string_view name) {
    // Two points in a row are refused wherever they stand, so a..b fails too.
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        // Unsigned, so that bytes from 128 up, as in UTF-8 names, do not compare as control
        // characters.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < ' ' || u == 127) return false;
    }
    return true;
}

ScriptParse parse_script(std::string text) {
    return Parser().run(std::make_shared<const std::string>(std::move(text)));
}

// Copies the characters, so the caller's buffer may go away after the call; the std::string
// argument picks the overload above, not this one again.
ScriptParse parse_script(std::string_view text) { return parse_script(std::string(text)); }

}  // namespace vmf
