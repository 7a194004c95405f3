// The headless run's input script: one command per line, each taking effect at
// a moment of program time. Parsing turns the text into a list of timed
// commands, or into one error naming the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vmf {

// Program time in the script host: integer nanoseconds, so runs repeat exactly.
using ScriptTime = int64_t;
inline constexpr ScriptTime kNanosPerSecond = 1'000'000'000;

enum class ScriptAction {
    move,     // x, y in mouse units
    press,    // button: 1 left, 2 right, 4 middle
    release,  // button
    key,      // text: the key as the program reads it ("\r", "\0H", "a", ...)
    shot,     // text: the picture's name, without ".png"
    midi,     // x: the note a MIDI keyboard plays (0..127, a note-on)
    quit,     // the window is closed
};

struct ScriptCommand {
    ScriptAction action = ScriptAction::quit;
    ScriptTime at = 0;  // when it takes effect, from the start of the script
    int x = 0;
    int y = 0;
    unsigned button = 0;
    std::string text;
    int line = 0;  // where it was written
    bool operator==(const ScriptCommand&) const = default;
};

struct Script {
    std::vector<ScriptCommand> commands;  // in the order they take effect
    // When the script is over: after its last wait, or at its quit. The run then
    // ends as if the window were closed.
    ScriptTime end = 0;
};

struct ScriptParse {
    Script script;
    std::string error;  // "line 7: unknown command 'foo'"; empty when the text is good
    bool ok() const { return error.empty(); }
};

ScriptParse parse_script(std::string_view text);

// The key a script's `key` word types, as the program reads it: a printable
// character as itself, "Enter" -> "\r", "Up" -> "\0H" and so on. Empty when
// the word names no key.
std::string script_key(std::string_view word);

// A shot name that stays inside the shots folder (no '/', '\\' or "..").
bool valid_shot_name(std::string_view name);

}  // namespace vmf
