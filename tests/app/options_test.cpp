/*
 * Checks how the words of a command line become an Options value or an error text, without
 * starting the program. Two tables drive parse_options: accepted lines are paired with a predicate
 * on the resulting options, refused lines with the complete error message. The words are passed
 * without the program's own name, and each row is parsed afresh, so rows do not depend on their
 * order. A last test looks at the help and version texts, which need no parsing.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <functional>

namespace vmf {
namespace {

using Args = std::vector<std::string>;

// Rows with no arguments at all pin down the defaults: a window, no shots folder chosen, all MIDI
// inputs, letters as note names, no focus and no limits. A new option with a default belongs there
// as well as in a row that sets it.
TEST(Options, GoodCommandLines) {
    // The predicate looks only at the fields its row is about, so a new option does not disturb
    // the existing rows. It cannot say what went wrong, which is why each row also carries a
    // description for the failure message.
    struct Case {
        Args args;
        std::function<bool(const Options&)> holds;
        const char* what;
    };
    // Some rows sit on the edge of a range. 23:59:59 is 23 * 3600 + 59 * 60 + 59 = 86399, the last
    // second of a day, and 18446744073709551615 is the largest value 64 bits hold. The row for
    // 00:00:00 expects a stored 0, which has to stay distinct from no clock given.
    const Case cases[] = {
        {{},
         [](const Options& o) {
             return !o.headless && o.script_path.empty() && o.command_tail.empty();
         },
         "nothing: a window"},
        {{"--help"}, [](const Options& o) { return o.help; }, "help"},
        {{"--version"}, [](const Options& o) { return o.version; }, "version"},
        {{"-h"}, [](const Options& o) { return o.help && o.command_tail.empty(); }, "-h"},
        {{"-V"}, [](const Options& o) { return o.version && o.command_tail.empty(); }, "-V"},
        {{"T30", "-V"}, [](const Options& o) { return o.version; }, "-V after a tail word"},
        {{"--", "-h", "-V"},
         [](const Options& o) { return !o.help && !o.version && o.command_tail == "-h -V"; },
         "after -- the short forms are tail words"},
        {{"-H", "-v"},
         [](const Options& o) { return !o.help && !o.version && o.command_tail == "-H -v"; },
         "only -h and -V, as written"},
        {{"--fullscreen"}, [](const Options& o) { return o.fullscreen; }, "full screen"},
        {{"--seed", "42"}, [](const Options& o) { return o.seed == 42u; }, "seed"},
        {{"--seed=42"}, [](const Options& o) { return o.seed == 42u; }, "seed with ="},
        {{"--seed", "18446744073709551615"},
         [](const Options& o) { return o.seed == UINT64_MAX; },
         "largest seed"},
        {{"--headless", "--script", "s.txt"},
         [](const Options& o) { return o.headless && o.script_path == "s.txt"; },
         "headless"},
        {{"--script", "s.txt"},
         [](const Options& o) { return o.script_path == "s.txt"; },
         "a script alone"},
        {{"--shots", "out"}, [](const Options& o) { return o.shots_dir == "out"; }, "shots"},
        {{}, [](const Options& o) { return !o.shots_dir; }, "shots default"},
        {{"--trace", "t.jsonl"},
         [](const Options& o) { return o.trace_path == "t.jsonl"; },
         "trace"},
        {{"--clock", "23:59:59"},
         [](const Options& o) { return o.clock_seconds == 86399; },
         "clock"},
        {{"--clock", "00:00:00"},
         [](const Options& o) { return o.clock_seconds == 0; },
         "midnight"},
        {{"--script", "s", "--audio-out", "a.wav"},
         [](const Options& o) { return o.audio_out == "a.wav"; },
         "audio"},
        {{"--no-mouse"}, [](const Options& o) { return o.no_mouse; }, "no mouse"},
        {{},
         [](const Options& o) { return !o.no_midi && o.midi_port.empty(); },
         "every MIDI input"},
        {{"--no-midi"}, [](const Options& o) { return o.no_midi; }, "no MIDI"},
        {{"--midi", "USB Keys"},
         [](const Options& o) { return o.midi_port == "USB Keys"; },
         "one MIDI input"},
        {{"--script", "s", "--no-midi"},
         [](const Options& o) { return o.no_midi; },
         "no MIDI in a scripted run: nothing to leave out"},
        {{"T30"}, [](const Options& o) { return o.command_tail == "T30"; }, "tail"},
        {{"a", "--seed", "1", "b", "-x"},
         [](const Options& o) { return o.command_tail == "a b -x"; },
         "tail words around options, joined by single blanks"},
        {{"--", "--seed"},
         [](const Options& o) { return o.command_tail == "--seed" && !o.seed; },
         "after -- every word is tail"},
        {{"--seed", "1", "--seed", "2"},
         [](const Options& o) { return o.seed == 2u; },
         "the last wins"},
        {{}, [](const Options& o) { return o.names == NameSystem::letters; }, "letters by default"},
        {{"--names", "german"},
         [](const Options& o) { return o.names == NameSystem::german; },
         "German names"},
        {{"--names=solfege"},
         [](const Options& o) { return o.names == NameSystem::solfege; },
         "fixed Do"},
        {{"--names", "solfege", "--names", "letters"},
         [](const Options& o) { return o.names == NameSystem::letters; },
         "letters asked for"},
        {{},
         [](const Options& o) { return !o.focus && o.cards == 0 && o.minutes == 0; },
         "no focus and no end by default"},
        {{"--focus"}, [](const Options& o) { return o.focus; }, "focus on the player's record"},
        {{"--script", "s", "--focus", "--record", "r.jsonl"},
         [](const Options& o) { return o.focus; },
         "focus in a scripted run with a record"},
        {{"--cards", "10", "--minutes=2.5"},
         [](const Options& o) { return o.cards == 10 && o.minutes == 2.5; },
         "cards and minutes"},
        {{"--cards=10000", "--minutes", "1440"},
         [](const Options& o) { return o.cards == 10000 && o.minutes == 1440; },
         "the most cards and minutes"},
    };
    // A failed expectation does not end the loop, so one run reports all rows that are wrong.
    for (const Case& c : cases) {
        OptionsParse parsed = parse_options(c.args);
        // The parser's own error is printed along with the row, as a good line that is refused is
        // explained best by its message.
        EXPECT_TRUE(parsed.ok()) << c.what << ": " << parsed.error;
        EXPECT_TRUE(c.holds(parsed.options)) << c.what;
    }
}

// The messages are part of what is tested: changing a word in one of them means changing its row
// here.
TEST(Options, BadCommandLinesNameTheProblem) {
    // Unlike the good rows these need no description, because the arguments themselves are printed
    // on a failure.
    struct Case {
        Args args;
        std::string error;
    };
    // After --seed, a word starting with two dashes counts as the next option, so the value is
    // missing; -5 with one dash is taken as the value and then refused as a number. An empty
    // value, as in --seed=, counts as missing too. The twenty nines exceed the 64-bit maximum and
    // must be refused, not wrapped around. The string built with length 6 holds a zero byte before
    // its x, which a plain literal would cut off there. Of the 200 letters z the message keeps 60
    // and adds three dots.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus (see --help)"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "--headless"}, "--seed needs a value"},
        {{"--seed", "x"}, "--seed needs a whole number of 0 or more, not 'x'"},
        {{"--seed", "1.5"}, "--seed needs a whole number of 0 or more, not '1.5'"},
        {{"--seed", "99999999999999999999"},
         "--seed needs a whole number of 0 or more, not '99999999999999999999'"},
        {{"--seed="}, "--seed needs a value"},
        {{"--script"}, "--script needs a value"},
        {{"--shots"}, "--shots needs a value"},
        {{"--trace"}, "--trace needs a value"},
        {{"--clock", "25:00:00"}, "--clock needs a time of day HH:MM:SS, not '25:00:00'"},
        {{"--clock", "12:60:00"}, "--clock needs a time of day HH:MM:SS, not '12:60:00'"},
        {{"--clock", "12:00:60"}, "--clock needs a time of day HH:MM:SS, not '12:00:60'"},
        {{"--clock", "1:00:00"}, "--clock needs a time of day HH:MM:SS, not '1:00:00'"},
        {{"--clock", "noon"}, "--clock needs a time of day HH:MM:SS, not 'noon'"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--headless", "--seed", "1"}, "--headless needs --script FILE"},
        {{"--audio-out", "a.wav"},
         "--audio-out works only in a scripted run (--headless --script FILE)"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--midi"}, "--midi needs a value"},
        {{"--midi", "--fullscreen"}, "--midi needs a value"},
        {{"--midi", "keys", "--no-midi"}, "--midi and --no-midi exclude each other"},
        {{"--script", "s", "--midi", "keys"},
         "--midi works only in the window (a script plays its notes with 'midi N')"},
        {{"--no-midi=1"}, "--no-midi takes no value"},
        {{"--seed", "-5"}, "--seed needs a whole number of 0 or more, not '-5'"},
        {{"--seed", "+5"}, "--seed needs a whole number of 0 or more, not '+5'"},
        {{"--seed", "-0"}, "--seed needs a whole number of 0 or more, not '-0'"},
        // Values are shown on one line, control characters escaped, long ones cut.
        {{"--clock", "12:00:00\nrm -rf"},
         "--clock needs a time of day HH:MM:SS, not '12:00:00\\nrm -rf'"},
        {{"--clock", std::string("\x1b[2J\0x", 6)},
         "--clock needs a time of day HH:MM:SS, not '\\x1b[2J\\0x'"},
        {{"--clock", std::string(200, 'z')},
         "--clock needs a time of day HH:MM:SS, not '" + std::string(60, 'z') + "...'"},
        {{"--bo\rgus"}, "unknown option --bo\\rgus (see --help)"},
        {{"--names"}, "--names needs a value"},
        {{"--names", "dutch"}, "--names takes letters, german or solfege, not 'dutch'"},
        {{"--names=German"}, "--names takes letters, german or solfege, not 'German'"},
    };
    for (const Case& c : cases) {
        // Where several things could be said about a line, only one error comes back, so a row
        // also settles which problem is named.
        OptionsParse parsed = parse_options(c.args);
        // The whole text is compared, so this fails as well when a bad line is accepted and the
        // error stays empty.
        EXPECT_EQ(parsed.error, c.error) << testing::PrintToString(c.args);
    }
}

// For the help only a few fragments are looked for, which leaves its layout free; the version text
// is fixed to the last character.
TEST(Options, HelpAndVersionSayWhatTheyShould) {
    EXPECT_NE(usage_text().find("--headless"), std::string::npos);
    // T30 stands for the words that are no options and go into the command tail, so the help has
    // to mention those too.
    EXPECT_NE(usage_text().find("T30"), std::string::npos);
    const std::string version = version_text();
    // The first line runs up to the first line break, which is not part of it.
    EXPECT_EQ(version.substr(0, version.find('\n')), "flashcards 3.0.0")
        << "the program's name and version on the first line, as GNU programs print them";
    // Everything after that break must be this one line with its own line end. Without any break,
    // find gives npos, adding 1 wraps it to 0, and the whole text would be compared here and fail.
    EXPECT_EQ(version.substr(version.find('\n') + 1), "VORELLA'S MUSIC FLASHCARDS\n");
    EXPECT_NE(usage_text().find("-h, --help"), std::string::npos);
    EXPECT_NE(usage_text().find("-V, --version"), std::string::npos);
}

}  // namespace
}  // namespace vmf
