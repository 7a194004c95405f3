// Running the program headless inside a test.
//
// A whole run, as `flashcards --headless --script ...` would do it, in-process:
//
//     vmf::test::HeadlessRun run = vmf::test::run_headless(R"(
//         wait 1
//         shot opening
//         key Esc
//     )", {"--seed", "7"});
//     EXPECT_EQ(run.exit_status, 0);
//     EXPECT_EQ(run.events("screen")[0]["name"], "opening");
//     EXPECT_EQ(run.shot("opening").pixel(10, 10), 15);
//
// args are command-line words as for the program (--seed, --clock, --no-mouse,
// --audio-out, --shots, tail words like "T30"); --headless and --script are
// added. Shots are kept in memory (and written too when --shots is given); the
// trace is read back as parsed JSON lines.
//
// One screen routine on its own, driven by a script:
//
//     vmf::test::TestProgram t("click right 300 100\nwait 0.5", {.seed = 3});
//     auto next = t.run(vmf::run_note_range_screen);  // nullopt: the script ended
//     EXPECT_EQ(t.p.state.note_range.top, 5);
//     EXPECT_EQ(t.trace("range").size(), 1);
//
// start_up has already run when the script's clock starts, so the script's
// times count from the moment the routine is entered. The end of the script
// throws vmf::ProgramClosed out of the routine (run() catches it).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame/flow.h"
#include "frame/program.h"
#include "host/picture.h"
#include "script/script_host.h"

namespace vmf::test {

struct HeadlessRun {
    int exit_status = 0;
    std::string errors;                 // what the run wrote to standard error
    std::vector<nlohmann::json> trace;  // every trace line, in order
    std::vector<Shot> shots;            // every shot, in order (name, t, picture)

    // The trace lines of one event.
    std::vector<nlohmann::json> events(std::string_view event) const;
    // The names of the screens in the order they were drawn.
    std::vector<std::string> screen_names() const;
    // The last shot of that name; fails the test (and gives an empty picture)
    // when there is none.
    const Picture& shot(std::string_view name) const;
};

// Runs the whole program on the script text. A script with a bad line gives
// exit status 2 and the message in errors, as the program would.
HeadlessRun run_headless(std::string_view script, std::vector<std::string> args = {});

struct TestProgramOptions {
    uint64_t seed = 1;
    std::string command_tail{};  // e.g. "T30"
    int start_seconds = 12 * 3600;
    bool no_mouse = false;
};

// A Program on a script host, after start_up, for calling one routine directly.
class TestProgram {
public:
    explicit TestProgram(std::string_view script, TestProgramOptions options = {});
    ~TestProgram();

    // Calls the routine; nothing when the script ended inside it.
    std::optional<ScreenId> run(const std::function<ScreenId(Program&)>& routine);
    // Calls any code that uses the program; false when the script ended inside it.
    bool run_until_closed(const std::function<void(Program&)>& code);

    // The trace so far (every line, or the lines of one event).
    std::vector<nlohmann::json> trace(std::string_view event = {}) const;
    const std::vector<Shot>& shots() const { return host.shots(); }
    const Picture& shot(std::string_view name) const;
    // The picture as it stands now.
    Picture picture() const { return capture_picture(p.display); }

    ScriptHost host;
    Program p;

private:
    std::string trace_path_;
};

// Reads a JSON Lines file.
std::vector<nlohmann::json> read_json_lines(const std::string& path);
// A fresh empty folder under the system's temporary folder.
std::string make_temp_dir(std::string_view prefix = "flashcards-test");

}  // namespace vmf::test
