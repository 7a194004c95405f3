/*
 * Runs the program under a script without a real screen and gathers its trace and shots for tests.
 * run_headless takes a whole run through option parsing to an exit status, while TestProgram
 * starts the program up and lets a test call single routines on it. Both drive a ScriptHost, write
 * the trace as JSON lines to a file and read it back through the same helpers.
 */
#include "support/headless.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/options.h"
#include "app/scripted_run.h"
#include "frame/pointer_shapes.h"
#include "frame/start_up.h"
#include "script/script.h"

namespace vmf::test {

namespace {

// Lives at file scope because find_shot returns a reference, which must stay valid after a failed
// lookup.
const Picture kNoPicture;

ScriptHostOptions test_host_options(const TestProgramOptions& o) {
    ScriptHostOptions h;
    h.start_seconds = o.start_seconds;
    h.no_mouse = o.no_mouse;
    h.keep_shots = true;
    // Pairs with host.start_script() at the end of the TestProgram constructor.
    h.hold_script = true;
    return h;
}

Script parse_or_throw(std::string_view text) {
    ScriptParse parsed = parse_script(text);
    if (!parsed.ok()) throw std::invalid_argument("test script: " + parsed.error);
    return std::move(parsed.script);
}

// An empty event name selects every line; otherwise the order of the trace is kept among the
// matches.
std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& lines, std::string_view event) {
    std::vector<nlohmann::json> out;
    for (const auto& line : lines) {
        if (event.empty() || line.value("event", "") == event) out.push_back(line);
    }
    return out;
}

const Picture& find_shot(const std::vector<Shot>& shots, std::string_view name) {
    // Searches from the newest, so when a name was used twice the later shot wins.
    for (auto it = shots.rbegin(); it != shots.rend(); ++it) {
        if (it->name == name) return it->picture;
    }
    // Marks the test as failed but does not stop it, hence the stand-by picture below.
    ADD_FAILURE() << "no shot named " << name;
    return kNoPicture;
}

}  // namespace

std::vector<nlohmann::json> read_json_lines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // With exceptions turned off, a malformed line yields a discarded value, which is reported
        // and still kept in the list.
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
        if (lines.back().is_discarded()) ADD_FAILURE() << "not a JSON line: " << line;
    }
    return lines;
}

std::string make_temp_dir(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so afterwards `pattern` holds the real folder name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// --- a whole run ---

std::vector<std::string> HeadlessRun::screen_names() const {
    std::vector<std::string> names;
    for (const auto& e : events("screen")) names.push_back(e["name"]);
    return names;
}

std::vector<nlohmann::json> HeadlessRun::events(std::string_view event) const {
    return only(trace, event);
}

const Picture& HeadlessRun::shot(std::string_view name) const { return find_shot(shots, name); }

HeadlessRun run_headless(std::string_view script, std::vector<std::string> args) {
    HeadlessRun run;
    // The option parser gets a placeholder for the script's path; the script itself is parsed from
    // the text below.
    args.insert(args.begin(), {"--headless", "--script", "(the test's script)"});
    OptionsParse parsed = parse_options(args);
    if (!parsed.ok()) {
        // Bad options or a bad script end here with status 2, before a folder or host exists,
        // leaving trace and shots empty.
        run.exit_status = 2;
        run.errors = "flashcards: " + parsed.error + "\n";
        return run;
    }
    Options options = parsed.options;
    ScriptParse text = parse_script(script);
    if (!text.ok()) {
        run.exit_status = 2;
        run.errors = "flashcards: " + text.error + "\n";
        return run;
    }
    std::string temp = make_temp_dir();
    // A trace path given in the arguments is kept; only the default one goes into the temporary
    // folder.
    if (options.trace_path.empty()) options.trace_path = temp + "/trace.jsonl";
    ScriptHostOptions host_options = script_host_options(options);
    host_options.keep_shots = true;
    {
        ScriptHost host(std::move(text.script), host_options);
        std::ostringstream errors;
        run.exit_status = run_on_script_host(host, options, errors);
        run.errors = errors.str();
        // Taken inside the block, since the host is gone once it ends.
        run.shots = host.shots();
    }
    run.trace = read_json_lines(options.trace_path);
    std::error_code ignored;
    std::filesystem::remove_all(temp, ignored);
    return run;
}

// --- one routine ---

TestProgram::TestProgram(std::string_view script, TestProgramOptions options)
    : host(parse_or_throw(script), test_host_options(options)), p(host) {
    trace_path_ = make_temp_dir() + "/trace.jsonl";
    // Opened before start_up, so that the trace is ready for events written during start-up.
    if (!p.trace.open(trace_path_)) throw std::runtime_error("cannot write " + trace_path_);
    ProgramOptions program_options;
    program_options.command_tail = options.command_tail;
    program_options.seed = options.seed;
    host.on_shot([this](const Shot& shot) { trace_shot(p.trace, shot.name, shot.pointer); });
    start_up(p, program_options);
    // Comes last, after the shot hook is set and start-up is done.
    host.start_script();
}

TestProgram::~TestProgram() {
    // The file is closed before its folder is removed; the error code keeps a failed removal from
    // throwing in a destructor.
    p.trace.close();
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(trace_path_).parent_path(), ignored);
}

// Gives the routine's next screen, or nullopt when the program was closed during it; other
// exceptions reach the test.
std::optional<ScreenId> TestProgram::run(const std::function<ScreenId(Program&)>& routine) {
    try {
        return routine(p);
    } catch (const ProgramClosed&) {
        return std::nullopt;
    }
}

// True means the code returned by itself, false that ProgramClosed cut it short.
bool TestProgram::run_until_closed(const std::function<void(Program&)>& code) {
    try {
        code(p);
        return true;
    } catch (const ProgramClosed&) {
        return false;
    }
}

// Reads the file anew on each call, so a later call can return more events.
std::vector<nlohmann::json> TestProgram::trace(std::string_view event) const {
    return only(read_json_lines(trace_path_), event);
}

const Picture& TestProgram::shot(std::string_view name) const {
    return find_shot(host.shots(), name);
}

}  // namespace vmf::test
