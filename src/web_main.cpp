// The web edition's entry point: the page's query string in place of the
// command line (bare words form the command tail, seed=N, clock=HH:MM:SS,
// player=NAME, date=YYYY-MM-DD, names=SYSTEM, trace, script=NAME; report is the adult's
// page's own), then the program in the page keeping the player's answers in
// the browser, or a script run on the virtual clock whose trace and shots are
// written into the page.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_program.h"
#include "app/scripted_run.h"
#include "browser/web_host.h"
#include "browser/web_page.h"
#include "browser/web_record.h"
#include "script/script_host.h"

namespace {

constexpr const char* kShotsFolder = "/shots";

// The query's parameters that are the command line's options of that name:
// NAME=VALUE is --NAME=VALUE; an option without a value is the bare word NAME.
struct QueryOption {
    const char* name;
    bool takes_value;
};
constexpr QueryOption kQueryOptions[] = {
    {"seed", true}, {"clock", true}, {"player", true}, {"date", true}, {"names", true},
};

bool is_query_option(const std::string& name, bool with_value) {
    return std::any_of(
        std::begin(kQueryOptions), std::end(kQueryOptions),
        [&](const QueryOption& o) { return o.takes_value == with_value && name == o.name; });
}

// Bare words that are the page's own, not part of the command tail: `report`
// opens the adult's page (web/adult.js).
bool is_page_word(const std::string& word) { return word == "report"; }

struct PageRun {
    vmf::Options options;
    bool trace = false;
    std::string error;
};

// The query string as the command line would give it.
PageRun read_query() {
    PageRun run;
    std::vector<std::string> options;
    std::vector<std::string> tail;
    std::string script;
    for (const auto& p : vmf::web_page::query_parameters()) {
        if (!p.value) {
            if (p.name == "trace")
                run.trace = true;
            else if (is_query_option(p.name, false))
                options.push_back("--" + p.name);
            else if (!p.name.empty() && !is_page_word(p.name))
                tail.push_back(p.name);
        } else if (is_query_option(p.name, true)) {
            options.push_back("--" + p.name + "=" + *p.value);
        } else if (p.name == "script") {
            script = *p.value;
            if (script.empty()) run.error = "script needs a file name";
        } else if (p.name == "trace") {
            run.trace = true;
        } else {
            run.error = "unknown parameter " + p.name;
        }
    }
    if (!run.error.empty()) return run;
    options.push_back("--");
    options.insert(options.end(), tail.begin(), tail.end());
    vmf::OptionsParse parsed = vmf::parse_options(options);
    if (!parsed.ok()) {
        run.error = parsed.error;
        return run;
    }
    run.options = parsed.options;
    run.options.script_path = script;
    return run;
}

void finish_page(int status, const std::string& messages) {
    vmf::web_page::show_text("messages", messages);
    vmf::web_page::show_text("status", std::to_string(status));
    vmf::web_page::set_document_title("done");
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The script from beside the page, on the virtual clock with the headless
// run's defaults; the trace goes into <pre id="trace">, each shot into
// <pre id="shot-NAME"> as its PNG file in base64.
int run_script_in_page(vmf::Options options) {
    std::string error;
    auto text = vmf::web_page::fetch_text(options.script_path, error);
    if (!text) {
        finish_page(2, "flashcards: " + error + "\n");
        return 2;
    }
    vmf::ScriptParse parsed = vmf::parse_script(*text);
    if (!parsed.ok()) {
        finish_page(2, "flashcards: " + options.script_path + ": " + parsed.error + "\n");
        return 2;
    }
    options.shots_dir = kShotsFolder;
    options.trace_path = vmf::web_page::kTraceDevice;
    vmf::ScriptHost host(std::move(parsed.script), vmf::script_host_options(options));
    std::ostringstream messages;
    int status = vmf::run_on_script_host(host, options, messages);

    std::vector<std::filesystem::path> shots;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kShotsFolder, ec)) {
        if (entry.path().extension() == ".png") shots.push_back(entry.path());
    }
    std::sort(shots.begin(), shots.end());
    for (const auto& shot : shots)
        vmf::web_page::show_base64("shot-" + shot.stem().string(), read_file(shot));
    finish_page(status, messages.str());
    return status;
}

}  // namespace

int main() {
    vmf::web_page::attach_trace_device();
    vmf::attach_adult_calls();
    PageRun run = read_query();
    if (!run.error.empty()) {
        vmf::web_page::set_title_line("flashcards: " + run.error);
        finish_page(2, "flashcards: " + run.error + "\n");
        return 2;
    }
    if (!run.options.script_path.empty()) return run_script_in_page(run.options);

    vmf::web_page::name_answer_pad(run.options.names);
    vmf::WebHostOptions host_options;
    host_options.no_mouse = run.options.no_mouse;
    host_options.start_seconds = run.options.clock_seconds;
    auto host = vmf::open_web_host(host_options);
    // The page keeps every judged answer in the browser, under the player's name.
    vmf::WebRecorder recorder(run.options.player);
    vmf::ProgramOptions program = vmf::program_options(run.options);
    program.answers = &recorder;
    int status = vmf::run_program(*host, program, run.trace ? vmf::web_page::kTraceDevice : "");
    // Where the desktop program ends, the page says so and offers to start again.
    vmf::web_page::show_ended();
    finish_page(status, "");
    return status;
}
