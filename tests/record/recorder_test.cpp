// Where a window's answers go, and what happens when the disk lets the
// record down.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "app/keeping.h"
#include "support/headless.h"
#include "support/program_folder.h"
#include "support/scoped_env.h"

namespace vmf {
namespace {

namespace fs = std::filesystem;

using test::ScopedEnv;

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

int mode_of(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return int(st.st_mode & 0777);
}

TEST(Recorder, AWindowKeepsThePlayersAnswersInTheStateFolderMadePrivate) {
    const std::string dir = test::make_temp_dir("flashcards-state");
    const std::string state = dir + "/state";
    ScopedEnv xdg("XDG_STATE_HOME", state.c_str());
    Options options;
    options.player = "ann";
    std::ostringstream err;
    OpenedRecorder opened = open_recorder(
        options, false, [] { return "2026-12-20T12:00:00+01:00"; }, err);
    ASSERT_TRUE(opened.recorder);
    EXPECT_EQ(err.str(), "");
    opened.recorder->keep(middle_c_card(), {true, "C", " ", "mouse", 1.25});
    opened.recorder->keep(middle_c_card(), {false, "D", "#", "mouse", 0.5});
    EXPECT_EQ(mode_of(state), 0700);
    EXPECT_EQ(mode_of(state + "/flashcards"), 0700);
    const std::string text = test::slurp(state + "/flashcards/ann.jsonl");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_NE(text.find("\"answer_ms\":1250"), std::string::npos) << text;
    EXPECT_NE(text.find("\"answer_letter\":\"D\",\"answer_accidental\":\"#\",\"right\":false"),
              std::string::npos)
        << text;
    fs::remove_all(dir);
}

TEST(Recorder, TheStateFolderFallsBackToHomeWhenTheVariableIsNotAnAbsolutePath) {
    ScopedEnv home("HOME", "/home/ann");
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/state"}) {
        ScopedEnv xdg("XDG_STATE_HOME", value);
        EXPECT_EQ(player_record_path("default"), "/home/ann/.local/state/flashcards/default.jsonl");
    }
    ScopedEnv xdg("XDG_STATE_HOME", "/var/tmp/s");
    EXPECT_EQ(player_record_path("bob"), "/var/tmp/s/flashcards/bob.jsonl");
    Options options;
    EXPECT_EQ(chosen_record_path(options, true), "");  // a script keeps nothing of its own
    options.no_record = true;
    EXPECT_EQ(chosen_record_path(options, false), "");
    options.no_record = false;
    options.record_path = "mine.jsonl";
    EXPECT_EQ(chosen_record_path(options, true), "mine.jsonl");
}

TEST(Recorder, AFullDiskWarnsOnceAndThePlayGoesOn) {
    Options options;
    options.record_path = "/dev/full";
    std::ostringstream err;
    OpenedRecorder opened = open_recorder(
        options, true, [] { return "2026-12-20T12:00:00+00:00"; }, err);
    ASSERT_TRUE(opened.recorder);
    for (int i = 0; i < 3; ++i)
        opened.recorder->keep(middle_c_card(), {true, "C", " ", "mouse", 1});
    EXPECT_EQ(err.str(),
              "flashcards: answers are no longer kept in /dev/full: No space left on device\n");
}

}  // namespace
}  // namespace vmf
