// Where a window's answers go, and what happens when the disk lets the
// record down.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/keeping.h"
#include "host/shown_text.h"
#include "support/headless.h"
#include "support/program_folder.h"
#include "support/scoped_env.h"

namespace vmf {
namespace {

namespace fs = std::filesystem;

using test::ScopedEnv;

// The one card that both tests calling keep() answer. The accidental is a single space, and the
// answers given without an accidental pass the same " ", while the verdict comes separately as the
// first field of the answer.
SessionState middle_c_card() {
    SessionState s;
    s.card_clef = treble_clef;
    s.card_step = 15;
    s.card_position = 16;
    s.card_letter = "C";
    s.card_accidental = " ";
    s.key_name = "C";
    return s;
}

// The mask keeps the nine permission bits and drops the file type, so a folder open to its owner
// alone reads as exactly 0700. The struct starts zeroed, so a path that is not there gives 0 and
// fails that comparison.
int mode_of(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return int(st.st_mode & 0777);
}

TEST(Recorder, AWindowKeepsThePlayersAnswersInTheStateFolderMadePrivate) {
    const std::string dir = test::make_temp_dir("flashcards-state");
    const std::string state = dir + "/state";
    // Nothing has made this folder yet: the recorder must create both it and the flashcards folder
    // inside it, which is why the modes of both can be checked further down.
    ScopedEnv xdg("XDG_STATE_HOME", state.c_str());
    Options options;
    options.player = "ann";
    std::ostringstream err;
    // The clock is passed in as a function, here with a fixed time, so the record does not depend
    // on when the test runs.
    OpenedRecorder opened = open_recorder(
        options, false, [] { return "2026-12-20T12:00:00+01:00"; }, err);
    ASSERT_TRUE(opened.recorder);
    EXPECT_EQ(err.str(), "");
    // The time is given in seconds and kept in whole milliseconds: 1.25 becomes the 1250 looked
    // for below.
    opened.recorder->keep(middle_c_card(), {true, "C", " ", "mouse", 1.25});
    opened.recorder->keep(middle_c_card(), {false, "D", "#", "mouse", 0.5});
    EXPECT_EQ(mode_of(state), 0700);
    EXPECT_EQ(mode_of(state + "/flashcards"), 0700);
    const std::string text = test::slurp(state + "/flashcards/ann.jsonl");
    // Two line ends for two answers: the last line must be finished as well, or the count would be
    // 1.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_NE(text.find("\"answer_ms\":1250"), std::string::npos) << text;
    // Searching for three neighbouring fields in one string fixes their order too, and shows that
    // the letter kept is the player's D and not the card's C.
    EXPECT_NE(text.find("\"answer_letter\":\"D\",\"answer_accidental\":\"#\",\"right\":false"),
              std::string::npos)
        << text;
    fs::remove_all(dir);
}

TEST(Recorder, TheStateFolderFallsBackToHomeWhenTheVariableIsNotAnAbsolutePath) {
    ScopedEnv home("HOME", "/home/ann");
    std::string why;
    // Unset, empty and relative are treated alike. The cast is needed because the element type of
    // a braced list cannot be deduced from a bare nullptr beside strings.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/state"}) {
        ScopedEnv xdg("XDG_STATE_HOME", value);
        const RecordPlace place = player_record_place("default", why);
        EXPECT_EQ(place.path, "/home/ann/.local/state/flashcards/default.jsonl");
        // guarded_from is an index into the path: here 10, the length of "/home/ann/", so the part
        // under guard starts below HOME and takes in .local and state.
        EXPECT_EQ(place.path.substr(place.guarded_from), ".local/state/flashcards/default.jsonl");
    }
    // With the variable in use the guard starts after its value, at index 11, and the slash at its
    // end must not be doubled in the path.
    ScopedEnv xdg("XDG_STATE_HOME", "/var/tmp/s/");
    const RecordPlace bob = player_record_place("bob", why);
    EXPECT_EQ(bob.path, "/var/tmp/s/flashcards/bob.jsonl");
    EXPECT_EQ(bob.path.substr(bob.guarded_from), "flashcards/bob.jsonl");
    // The same string went through every call above and is still empty: falling back to HOME is
    // not reported as a problem.
    EXPECT_EQ(why, "");
    Options options;
    EXPECT_TRUE(chosen_record(options, true, why).empty());  // a script keeps nothing of its own
    options.no_record = true;
    EXPECT_TRUE(chosen_record(options, false, why).empty());
    options.no_record = false;
    options.record_path = "mine.jsonl";
    // A file named by the user is used even with the script flag set, which on its own gave an
    // empty place above.
    const RecordPlace mine = chosen_record(options, true, why);
    EXPECT_EQ(mine.path, "mine.jsonl");
    EXPECT_EQ(mine.guarded_from, std::string::npos);  // a file the user names is followed
}

TEST(Recorder, ARelativeHomeIsIgnoredAndTheChildPlaysOnWithoutARecord) {
    for (const char* state : {static_cast<const char*>(nullptr), "also/relative"}) {
        // The line end and the escape character are there to see that the message prints them as
        // \n and \x1b instead of sending them raw to the terminal.
        ScopedEnv home("HOME", "some/where\n\x1b[2J");
        ScopedEnv xdg("XDG_STATE_HOME", state);
        Options options;
        std::ostringstream err;
        OpenedRecorder opened = open_recorder(
            options, false, [] { return "2026-12-20T12:00:00+00:00"; }, err);
        EXPECT_FALSE(opened.recorder);
        // No recorder and yet no failure: only the player's own record is lost here. A named
        // record that cannot be used sets failed, as the device test shows.
        EXPECT_FALSE(opened.failed);
        EXPECT_EQ(err.str(),
                  "flashcards: HOME is not an absolute path ('some/where\\n\\x1b[2J') and no "
                  "XDG_STATE_HOME says where the answers are kept; they are not kept\n");
    }
}

// A stand-in home where another user's file and folder are reached through
// symbolic links: the player's own record follows none of them.
TEST(Recorder, ThePlayersOwnRecordFollowsNoSymbolicLink) {
    const std::string dir = test::make_temp_dir("flashcards-links");
    const std::string other = dir + "/other";
    fs::create_directories(other + "/folder");
    std::ofstream(other + "/theirs.jsonl") << "their line\n";
    struct Case {
        const char* what;
        const char* xdg_state;  // below dir; null: HOME's .local/state
        const char* link;       // made below dir, pointing into other
        const char* target;
    };
    const Case cases[] = {
        {"the record", nullptr, "home/.local/state/flashcards/default.jsonl", "theirs.jsonl"},
        {"a record that is not there", nullptr, "home/.local/state/flashcards/default.jsonl",
         "new.jsonl"},
        {"its folder", nullptr, "home/.local/state/flashcards", "folder"},
        {"the folder above", nullptr, "home/.local/state", "folder"},
        {"the folder of XDG_STATE_HOME", "state", "state/flashcards", "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from bare folders, since a link or a real folder left by the one before
        // would be in the way of the new link.
        fs::remove_all(dir + "/home");
        fs::remove_all(dir + "/state");
        const fs::path link = fs::path(dir) / c.link;
        // Only the parent is made, so the link itself stands where the program would expect its
        // file or folder.
        fs::create_directories(link.parent_path());
        fs::create_symlink(other + "/" + c.target, link);
        const std::string state = c.xdg_state ? dir + "/" + c.xdg_state : "";
        ScopedEnv home("HOME", (dir + "/home").c_str());
        ScopedEnv xdg("XDG_STATE_HOME", c.xdg_state ? state.c_str() : nullptr);
        Options options;
        std::ostringstream err;
        OpenedRecorder opened = open_recorder(
            options, false, [] { return "2026-12-20T12:00:00+00:00"; }, err);
        EXPECT_FALSE(opened.recorder);
        EXPECT_FALSE(opened.failed);  // the child plays on
        // The message names the link that stopped it, not the record: for "the folder above" that
        // is home/.local/state.
        EXPECT_EQ(err.str(), "flashcards: the answers are not kept: " + shown(link.string()) +
                                 ": it is a symbolic link, which the player's own record does "
                                 "not follow\n");
        EXPECT_EQ(test::slurp(other + "/theirs.jsonl"), "their line\n");
        EXPECT_TRUE(fs::is_empty(other + "/folder"));
        // Opening a link to a missing file for writing could create its target, so the second case
        // needs this check.
        EXPECT_FALSE(fs::exists(other + "/new.jsonl"));
    }

    // A file the user names may be a link to a file the user may write.
    Options named;
    named.record_path = dir + "/mine.jsonl";
    fs::create_symlink(other + "/theirs.jsonl", named.record_path);
    std::ostringstream err;
    OpenedRecorder opened = open_recorder(
        named, false, [] { return "2026-12-20T12:00:00+00:00"; }, err);
    ASSERT_TRUE(opened.recorder) << err.str();
    opened.recorder->keep(middle_c_card(), {true, "C", " ", "mouse", 1});
    const std::string theirs = test::slurp(other + "/theirs.jsonl");
    // Their line and the new answer make 2, so the link was followed and the answer was added
    // after what the file already held.
    EXPECT_EQ(std::count(theirs.begin(), theirs.end(), '\n'), 2) << theirs;
    fs::remove_all(dir);
}

TEST(Recorder, ADeviceIsNoRecord) {
    Options options;
    // On Linux this device can be opened but every write to it fails for lack of space. The
    // message expected below shows it is refused for being a device, before any answer is kept.
    options.record_path = "/dev/full";
    std::ostringstream err;
    OpenedRecorder opened = open_recorder(
        options, true, [] { return "2026-12-20T12:00:00+00:00"; }, err);
    EXPECT_FALSE(opened.recorder);
    EXPECT_TRUE(opened.failed);
    EXPECT_EQ(err.str(),
              "flashcards: cannot write the record to /dev/full: it is a device, not a file\n");
}

}  // namespace
}  // namespace vmf
