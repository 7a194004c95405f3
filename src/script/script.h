// The headless run's input script: one command per line, each taking effect at
// a moment of program time. Parsing turns the text into a list of timed
// commands, or into one error naming the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vmf {

// Program time in the script host: integer nanoseconds, so runs repeat exactly.
using ScriptTime = int64_t;
inline constexpr ScriptTime kNanosPerSecond = 1'000'000'000;

enum class ScriptAction : uint8_t {
    move,     // x, y in mouse units
    press,    // button: 1 left, 2 right, 4 middle
    release,  // button
    key,      // text: the key as the program reads it ("\r", "\0H", "a", ...)
    shot,     // text: the picture's name, without ".png"
    midi,     // x: the note a MIDI keyboard plays (0..127, a note-on)
    quit,     // the window is closed
};

// Small, so that a parsed script costs a few times its text at most.
struct ScriptCommand {
    ScriptTime at = 0;  // when it takes effect, from the start of the script
    // The key or the shot's name: a part of the script's text (or of the
    // program's table of named keys).
    std::string_view text;
    int x = 0;
    int y = 0;
    int line = 0;  // where it was written
    ScriptAction action = ScriptAction::quit;
    uint8_t button = 0;
    bool operator==(const ScriptCommand&) const = default;
};

struct Script {
    // In the order they take effect; kept in blocks, so that a long script
    // never needs its commands copied while it grows.
    std::deque<ScriptCommand> commands;
    // When the script is over: after its last wait, or at its quit. The run then
    // ends as if the window were closed.
    ScriptTime end = 0;
    // The text the commands' names point into, shared by the copies.
    std::shared_ptr<const std::string> source;
};

struct ScriptParse {
    Script script;
    std::string error;  // "line 7: unknown command 'foo'"; empty when the text is good
    bool ok() const { return error.empty(); }
};

// The longest line a script may have.
inline constexpr size_t kLongestScriptLine = 4096;

// A UTF-8 byte-order mark at the start is skipped.
ScriptParse parse_script(std::string text);
ScriptParse parse_script(std::string_view text);
inline ScriptParse parse_script(const char* text) { return parse_script(std::string(text)); }

// The key a script's `key` word types, as the program reads it: a printable
// character as itself, "Enter" -> "\r", "Up" -> "\0H" and so on. Empty when
// the word names no key.
std::string_view script_key(std::string_view word);

// A shot name that stays inside the shots folder (no '/', '\\' or "..").
bool valid_shot_name(std::string_view name);

}  // namespace vmf
