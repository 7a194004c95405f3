// The manual page and the desktop entry keep up with the program: every option
// --help names is in the manual page, and the desktop entry starts the program
// with its icon.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/options.h"

namespace vmf {
namespace {

// Returns the whole file as one string, with `name` taken relative to the source folder. A file
// that cannot be opened gives an empty string and no error, so a caller must notice that itself.
std::string source_file(const std::string& name) {
    std::ifstream in(std::string(FLASHCARDS_SOURCE_DIR) + "/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Collects capture group 1 of every match, so `pattern` must have such a group. The set drops
// repeats and order: an option named five times counts once.
std::set<std::string> options_in(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.insert((*it)[1]);
    return found;
}

TEST(ManualPage, ListsEveryOptionOfHelpAndNoOther) {
    const std::string page = source_file("data/flashcards.6");
    ASSERT_FALSE(page.empty());
    // A letter must follow the two dashes, so a bare `--` is not taken for an option.
    const auto in_help = options_in(usage_text(), std::regex(R"(--([a-z][a-z-]*))"));
    // In the page an option is written \-\-name, its inner dashes as \-.
    std::string plain = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    // With `multiline`, `^` matches at each line start, so just the `.B` and `.BI` lines count,
    // not options mentioned in running text. `.B -h, --help` yields `help`.
    const auto in_page = options_in(
        plain,
        std::regex(R"(^\.(?:B|BI) (?:-[a-zA-Z], )?--([a-z][a-z-]*))", std::regex::multiline));
    EXPECT_EQ(in_page, in_help);
    // The short forms too, each beside its long one.
    for (const char* pair : {"-h, --help", "-V, --version"}) {
        EXPECT_NE(usage_text().find(pair), std::string::npos) << pair;
        // The closing newline makes the pair end its line, so an option with an argument after it
        // would not match.
        EXPECT_NE(plain.find(std::string(".B ") + pair + "\n"), std::string::npos) << pair;
    }
    // The version the page names is the one the program prints.
    const std::string version = version_text();
    EXPECT_NE(plain.find('"' + version.substr(0, version.find('\n')) + '"'), std::string::npos);
    for (const std::string& option : in_help) {
        // The "1" stands in as a value for options that take one. Other parse errors are let
        // through, since not every option accepts it.
        OptionsParse parsed = parse_options({"--" + option, "1"});
        EXPECT_EQ(parsed.error.find("unknown option"), std::string::npos) << option;
    }
    EXPECT_NE(plain.find(".SH COMMAND TAIL"), std::string::npos);
    EXPECT_NE(plain.find("T30"), std::string::npos);
    EXPECT_NE(plain.find(".SH KEYS"), std::string::npos);
}

TEST(ManualPage, HelpPageAndReadmeTellTheSameAboutTheEndOfOptionsScriptsAndTheClock) {
    std::string page =
        std::regex_replace(source_file("data/flashcards.6"), std::regex(R"(\\-)"), "-");
    // Font switches would otherwise split the phrases searched for below.
    page = std::regex_replace(page, std::regex(R"(\\f[BIR])"), "");
    const std::string readme = source_file("README.md");
    const std::string help = usage_text();
    // Matches `--` at the start of a line, plain, after `.B ` or in a backquoted table cell. The
    // whitespace required after it keeps out `--help` and the like.
    const std::regex end_of_options(R"((^|\n)\s*(\.B |\| `)?--`?\s)");
    EXPECT_TRUE(std::regex_search(help, end_of_options)) << "--help names --";
    EXPECT_TRUE(std::regex_search(page, end_of_options)) << "the manual page names --";
    EXPECT_TRUE(std::regex_search(readme, end_of_options)) << "the README names --";
    for (const auto& [name, text] :
         {std::pair{"--help", help}, std::pair{"page", page}, std::pair{"README", readme}}) {
        EXPECT_NE(text.find("scripted run is always headless"), std::string::npos) << name;
        // Lets the text wrap once: "window" may stand on the line of `--clock` or on the next.
        EXPECT_TRUE(std::regex_search(text, std::regex(R"(--clock[^\n]*\n?[^\n]*window)")))
            << name << ": --clock sets the window's time of day too";
        EXPECT_NE(text.find("64 MiB"), std::string::npos) << name;
    }
}

TEST(DesktopEntry, StartsTheProgramWithItsIcon) {
    const std::string entry = source_file("data/flashcards.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    // The newlines on both sides demand whole lines, so `Exec=flashcards --names german` does not
    // pass for the plain start.
    for (const char* line : {"\nType=Application\n", "\nExec=flashcards\n", "\nIcon=flashcards\n",
                             "\nTerminal=false\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
}

// Each listed action has its section, and starts the program with options it takes.
TEST(DesktopEntry, EveryActionStartsTheProgramWithGoodOptions) {
    const std::string entry = source_file("data/flashcards.desktop");
    std::smatch listed;
    ASSERT_TRUE(std::regex_search(entry, listed, std::regex(R"(\nActions=([^\n]*)\n)")));
    std::istringstream actions(listed[1].str());
    // A closing semicolon adds no empty action: `a;b;` gives `a` and `b`.
    for (std::string action; std::getline(actions, action, ';');) {
        std::smatch exec;
        // The action's name goes into the pattern unescaped, so it must hold no regex characters.
        // Name and Exec must follow the section heading directly, in that order.
        ASSERT_TRUE(std::regex_search(entry, exec,
                                      std::regex("\n\\[Desktop Action " + action +
                                                 "\\]\nName=[^\n]+\nExec=flashcards([^\n]*)\n")))
            << action;
        std::vector<std::string> words;
        std::istringstream in(exec[1].str());
        // Splits at whitespace alone, without regard to quotes: ` --names german` becomes two
        // words.
        for (std::string w; in >> w;) words.push_back(w);
        EXPECT_TRUE(parse_options(words).ok()) << action << ":" << exec[1];
    }
    for (const char* names : {"german", "solfege"}) {
        EXPECT_NE(entry.find(std::string("\nExec=flashcards --names ") + names + "\n"),
                  std::string::npos)
            << names;
    }
}

}  // namespace
}  // namespace vmf
