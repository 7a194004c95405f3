/*
 * Tests parse_script, which turns script text into timed commands or a single error that names its
 * line. Waits produce no command of their own: they move the time given to the commands after
 * them, and the total becomes the script's end. The tables run one line at a time through the
 * parser, while the later tests use whole scripts to check times, line numbers, limits and the
 * lifetime of the parsed names.
 */
#include "script/script.h"

#include <gtest/gtest.h>

namespace vmf {
namespace {

// Script times are whole nanoseconds, so milliseconds convert exactly and can be compared with
// plain equality.
constexpr ScriptTime ms(int64_t n) { return n * kNanosPerSecond / 1000; }

TEST(ScriptParse, GoodLines) {
    // What one line should parse to; fields that the action does not use are expected to be zero
    // or empty.
    struct Case {
        const char* line;
        ScriptAction action;
        int x, y;
        unsigned button;
        std::string text;
    };
    // Buttons are single bits: left 1, right 2, middle 4. A midi note number travels in x. Arrow
    // keys are two bytes starting with a zero byte, so those strings need an explicit length, or
    // they would end at once. A lone # after key is the key itself, though elsewhere it starts a
    // comment.
    const Case cases[] = {
        {"move 100 200", ScriptAction::move, 100, 200, 0, ""},
        {"move -5 700", ScriptAction::move, -5, 700, 0, ""},
        {"  move\t1 2   # to the corner", ScriptAction::move, 1, 2, 0, ""},
        {"press left", ScriptAction::press, 0, 0, 1, ""},
        {"press right", ScriptAction::press, 0, 0, 2, ""},
        {"release middle", ScriptAction::release, 0, 0, 4, ""},
        {"key h", ScriptAction::key, 0, 0, 0, "h"},
        {"key H", ScriptAction::key, 0, 0, 0, "H"},
        {"key 3", ScriptAction::key, 0, 0, 0, "3"},
        {"key #", ScriptAction::key, 0, 0, 0, "#"},
        {"key Enter", ScriptAction::key, 0, 0, 0, "\r"},
        {"key Esc", ScriptAction::key, 0, 0, 0, "\x1b"},
        {"key Space", ScriptAction::key, 0, 0, 0, " "},
        {"key Tab", ScriptAction::key, 0, 0, 0, "\t"},
        {"key Backspace", ScriptAction::key, 0, 0, 0, "\b"},
        {"key Up", ScriptAction::key, 0, 0, 0, std::string("\0H", 2)},
        {"key Down", ScriptAction::key, 0, 0, 0, std::string("\0P", 2)},
        {"key Left", ScriptAction::key, 0, 0, 0, std::string("\0K", 2)},
        {"key Right", ScriptAction::key, 0, 0, 0, std::string("\0M", 2)},
        {"shot card-1", ScriptAction::shot, 0, 0, 0, "card-1"},
        {"shot a.b", ScriptAction::shot, 0, 0, 0, "a.b"},
        {"midi 0", ScriptAction::midi, 0, 0, 0, ""},
        {"midi 61", ScriptAction::midi, 61, 0, 0, ""},
        {"midi 127", ScriptAction::midi, 127, 0, 0, ""},
    };
    for (const Case& c : cases) {
        ScriptParse parsed = parse_script(c.line);
        ASSERT_TRUE(parsed.ok()) << c.line << ": " << parsed.error;
        // Stops the test before commands[0] is read when the line gave no command.
        ASSERT_EQ(parsed.script.commands.size(), 1u) << c.line;
        const ScriptCommand& command = parsed.script.commands[0];
        EXPECT_EQ(command.action, c.action) << c.line;
        EXPECT_EQ(command.x, c.x) << c.line;
        EXPECT_EQ(command.y, c.y) << c.line;
        EXPECT_EQ(command.button, c.button) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
        EXPECT_EQ(command.line, 1) << c.line;
    }
}

TEST(ScriptParse, BadLinesNameTheirLineNumber) {
    // A bad script and the exact message expected, which quotes the offending word where there is
    // one.
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"foo", "line 1: unknown command 'foo'"},
        {"wait 1\n\n# note\nfoo 3", "line 4: unknown command 'foo'"},
        {"Wait 1", "line 1: unknown command 'Wait'"},
        {"wait", "line 1: 'wait' takes one number of seconds"},
        {"wait 1 2", "line 1: 'wait' takes one number of seconds"},
        {"wait -1", "line 1: 'wait' needs a number of seconds, not '-1'"},
        {"wait 1e3", "line 1: 'wait' needs a number of seconds, not '1e3'"},
        {"wait .", "line 1: 'wait' needs a number of seconds, not '.'"},
        {"wait 1.2.3", "line 1: 'wait' needs a number of seconds, not '1.2.3'"},
        {"move 1", "line 1: 'move' takes X and Y"},
        {"move 1 x", "line 1: 'move' needs two whole numbers, not 'x'"},
        {"move 1.5 2", "line 1: 'move' needs two whole numbers, not '1.5'"},
        {"move 1 99999", "line 1: 'move' needs two whole numbers, not '99999'"},
        {"press", "line 1: 'press' takes a button: left, right or middle"},
        {"press up", "line 1: unknown button 'up' (left, right or middle)"},
        {"release 1", "line 1: unknown button '1' (left, right or middle)"},
        {"click left 10", "line 1: 'click' takes a button, X and Y"},
        {"click both 10 10", "line 1: unknown button 'both' (left, right or middle)"},
        {"key", "line 1: 'key' takes one key"},
        {"key Home", "line 1: unknown key 'Home'"},
        {"midi", "line 1: 'midi' takes one note number, 0 to 127"},
        {"midi 60 64", "line 1: 'midi' takes one note number, 0 to 127"},
        {"midi 128", "line 1: 'midi' needs a note number from 0 to 127, not '128'"},
        {"midi -1", "line 1: 'midi' needs a note number from 0 to 127, not '-1'"},
        {"midi C4", "line 1: 'midi' needs a note number from 0 to 127, not 'C4'"},
        {"key a b", "line 1: 'key' takes one key"},
        {"shot", "line 1: 'shot' takes one name"},
        {"shot ../up", "line 1: the shot name '../up' must stay inside the shots folder"},
        {"shot a/b", "line 1: the shot name 'a/b' must stay inside the shots folder"},
        {"shot ..", "line 1: the shot name '..' must stay inside the shots folder"},
        {"shot a\\b", "line 1: the shot name 'a\\b' must stay inside the shots folder"},
        {"quit now", "line 1: 'quit' takes nothing more"},
    };
    for (const Case& c : cases) {
        ScriptParse parsed = parse_script(c.text);
        EXPECT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
        // A failed parse hands back no commands at all, not even those before the bad line.
        EXPECT_TRUE(parsed.script.commands.empty()) << c.text;
    }
}

TEST(ScriptParse, WaitsSetTheTimeOfWhatFollows) {
    // The times add up: 1.5 s for the first key, then 1.5 + 0.25 + 2 = 3.75 s for the second. The
    // final wait is a single nanosecond, the smallest step the clock can hold.
    ScriptParse parsed = parse_script("wait 1.5\nkey a\nwait .25\nwait 2\nkey b\nwait 0.000000001");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.script.commands.size(), 2u);
    EXPECT_EQ(parsed.script.commands[0].at, ms(1500));
    EXPECT_EQ(parsed.script.commands[0].line, 2);
    EXPECT_EQ(parsed.script.commands[1].at, ms(3750));
    EXPECT_EQ(parsed.script.commands[1].line, 5);
    EXPECT_EQ(parsed.script.end, ms(3750) + 1) << "the last wait still counts";
}

TEST(ScriptParse, ClickIsMovePressWaitReleaseWait) {
    // One click line becomes three commands. The move and the press share the time 1 s, the
    // release comes 100 ms later, and another 100 ms pass before whatever follows, so the next key
    // falls at 1.2 s.
    ScriptParse parsed = parse_script("wait 1\nclick right 30 40\nkey x");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& c = parsed.script.commands;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].action, ScriptAction::move);
    EXPECT_EQ(c[0].x, 30);
    EXPECT_EQ(c[0].y, 40);
    EXPECT_EQ(c[0].at, ms(1000));
    EXPECT_EQ(c[1].action, ScriptAction::press);
    EXPECT_EQ(c[1].button, 2u);
    EXPECT_EQ(c[1].at, ms(1000));
    EXPECT_EQ(c[2].action, ScriptAction::release);
    EXPECT_EQ(c[2].button, 2u);
    EXPECT_EQ(c[2].at, ms(1100));
    EXPECT_EQ(c[3].at, ms(1200));
    EXPECT_EQ(parsed.script.end, ms(1200));
}

TEST(ScriptParse, QuitEndsTheScriptButLaterLinesAreStillChecked) {
    // Quit leaves no command behind; it fixes the end at 2 s, and neither the later wait nor the
    // later key has any effect on the result.
    ScriptParse parsed = parse_script("wait 2\nquit\nwait 5\nkey a");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(parsed.script.commands.empty());
    EXPECT_EQ(parsed.script.end, ms(2000));
    EXPECT_EQ(parse_script("quit\nbogus").error, "line 2: unknown command 'bogus'");
}

TEST(ScriptParse, CommentsBlankLinesAndWindowsLineEnds) {
    ScriptParse parsed = parse_script("# a script\r\n\r\n   \r\nkey a # typed\r\n#key b\r\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.script.commands.size(), 1u);
    EXPECT_EQ(parsed.script.commands[0].text, "a");
    EXPECT_EQ(parsed.script.commands[0].line, 4);
    EXPECT_TRUE(parse_script("").ok());
}

TEST(ScriptParse, AnEndlessWaitIsRefused) {
    // This number has more digits than a 64-bit integer can hold, so it has to be refused before
    // it is converted to nanoseconds.
    EXPECT_FALSE(parse_script("wait 99999999999999999999").ok());
    EXPECT_EQ(parse_script("wait 900000000\nwait 900000000").error,
              "line 2: the script runs too long");
}

}  // namespace
}  // namespace vmf

namespace vmf {
namespace {

TEST(ScriptParse, AByteOrderMarkAtTheStartIsSkipped) {
    // The mark is the three bytes EF BB BF; left in place, they would become part of the first
    // word and make the command unknown.
    ScriptParse parsed = parse_script("\xEF\xBB\xBFkey a\nwait 1\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.script.commands.size(), 1u);
    EXPECT_EQ(parsed.script.commands[0].text, "a");
    // Elsewhere it is a character like any other, shown in the message.
    EXPECT_EQ(parse_script("wait 1\n\xEF\xBB\xBFkey a").error,
              "line 2: unknown command '\\ufeffkey'");
}

TEST(ScriptParse, ALineLongerThanTheLimitIsRefusedByNumber) {
    // The two characters of the comment opening plus the filler come to exactly the limit, which
    // is still allowed. The extra x below makes the line one too long, and being a comment does
    // not excuse it.
    const std::string longest = "# " + std::string(kLongestScriptLine - 2, 'x');
    EXPECT_TRUE(parse_script("wait 1\n" + longest + "\nkey a").ok());
    EXPECT_EQ(parse_script("wait 1\n" + longest + "x\nkey a").error,
              "line 2: longer than 4096 characters");
}

TEST(ScriptParse, ControlCharactersInAWordAreShownEscaped) {
    // The length of 9 keeps the zero byte at the end of the text, which a plain C string would
    // drop. Escaping means that a message printed to a terminal cannot send it control sequences.
    EXPECT_EQ(parse_script(std::string("key \x1b[2J\0", 9)).error,
              "line 1: unknown key '\\x1b[2J\\0'");
}

TEST(ScriptParse, NamesOutliveTheTextAndTheParse) {
    Script copy;
    {
        std::string text = "shot first\nwait 1\nkey Enter\nshot " + std::string(40, 'n') + "\n";
        ScriptParse parsed = parse_script(std::string_view(text));
        // Overwrites the characters with the same length, so a name that still pointed into this
        // text would read as question marks. The block then ends, and the copied script must not
        // lean on the parse result either.
        text.assign(text.size(), '?');  // the caller's text is gone
        copy = parsed.script;
    }
    ASSERT_EQ(copy.commands.size(), 3u);
    EXPECT_EQ(copy.commands[0].text, "first");
    EXPECT_EQ(copy.commands[1].text, "\r");
    EXPECT_EQ(copy.commands[2].text, std::string(40, 'n'));
}

}  // namespace
}  // namespace vmf
