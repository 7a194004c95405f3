/*
 * Carries a scripted run from the command line to its exit status. The script is loaded and parsed
 * first, then the paths are checked against each other, and only then are folders and files made,
 * because making them empties existing ones. The host takes over the parsed script, and
 * run_on_script_host connects it with the recorder, the card history and the trace before the
 * program starts. A failure in any of these steps ends the run with 2 and one message.
 */
#include "app/scripted_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/keeping.h"
#include "app/run_files.h"
#include "app/run_program.h"
#include "frame/pointer_shapes.h"
#include "host/shown_text.h"
#include "host/stop_signals.h"

namespace vmf {

namespace {

// Noon, 43200 seconds after midnight, for a run without a clock setting.
constexpr int kStartOfDay = 12 * 3600;

}  // namespace

// Mended: a script used to be read without limit, so /dev/zero or a huge file
// ran the machine out of memory.
std::optional<Script> load_script(const std::string& path, std::string& error) {
    const std::string prefix = "cannot read the script " + shown(path) + ": ";
    // The shift turns bytes back into MiB: 64 << 20 bytes reads as 64.
    const std::string too_large =
        prefix + "it is larger than " + std::to_string(kLargestScript >> 20) + " MiB";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = prefix + std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on every return below, the early ones included.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = prefix + std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        error = prefix + "it is a folder";
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        error = prefix + "it is neither a file nor a pipe";
        return std::nullopt;
    }
    // Refuses a large file before any of it is read. A pipe has no size to ask for, so the loop
    // below counts its bytes instead.
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > kLargestScript) {
        error = too_large;
        return std::nullopt;
    }
    std::string text;
    if (S_ISREG(st.st_mode)) text.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = prefix + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        // Tested before appending, so text never grows past the limit. It also catches a file that
        // grew after its size was taken; exactly 64 MiB still passes.
        if (text.size() + static_cast<size_t>(n) > kLargestScript) {
            error = too_large;
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ScriptParse parsed = parse_script(std::move(text));
    if (!parsed.ok()) {
        error = shown(path) + ": " + parsed.error;
        return std::nullopt;
    }
    return std::move(parsed.script);
}

ProgramOptions program_options(const Options& options) {
    ProgramOptions p;
    p.command_tail = options.command_tail;
    p.seed = options.seed;
    p.names = options.names;
    p.focus = options.focus;
    p.plan = {options.cards, options.minutes};
    return p;
}

ScriptHostOptions script_host_options(const Options& options) {
    ScriptHostOptions h;
    // Only a missing value falls back to noon; a given 0 stays midnight.
    h.start_seconds = options.clock_seconds.value_or(kStartOfDay);
    h.no_mouse = options.no_mouse;
    h.shots_dir = options.shots_dir.value_or("");
    h.audio_out = options.audio_out;
    return h;
}

// Opening with "w" empties a file that already exists, so call this only once the path is known
// not to be the script or another output. The error starts with the path, and callers put their
// own words before it.
bool can_create_file(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = shown(path) + ": it is a folder";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = shown(path) + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(file);
    return true;
}

bool prepare_outputs(ScriptHost& host, const Options& options, std::string& error) {
    if (options.shots_dir && !options.shots_dir->empty()) {
        std::error_code ec;
        // A folder that is already there is no error. This comes before the trace is created,
        // since the trace may lie inside the shots folder.
        std::filesystem::create_directories(*options.shots_dir, ec);
        if (ec || !std::filesystem::is_directory(*options.shots_dir)) {
            error = "cannot make the shots folder " + shown(*options.shots_dir) + ": " +
                    (ec ? ec.message() : "a file of that name is in the way");
            return false;
        }
    }
    std::string why;
    if (!options.trace_path.empty() && !can_create_file(options.trace_path, why)) {
        error = "cannot write the trace to " + why;
        return false;
    }
    return host.open_outputs(error);
}

int run_on_script_host(ScriptHost& host, const Options& options, std::ostream& err) {
    std::string error;
    if (!prepare_outputs(host, options, error)) {
        err << "flashcards: " << error << '\n';
        return 2;
    }
    // Fixed once here and copied into the clock below, so a run that passes midnight keeps its
    // starting date as the base.
    const int date = options.date_days.value_or(local_today());
    // The record's wall clock runs on the script's clock, from --clock on the
    // day of --date, so the same script keeps the same lines.
    OpenedRecorder keeping = open_recorder(
        options, true,
        [&host, date] {
            // With a start of 43200 and 90 seconds run, this passes 43290, which is 12:01:30 on
            // that date.
            return iso_local_time_on(date, host.start_time_of_day() + host.seconds());
        },
        err);
    if (keeping.failed) return 2;
    ProgramOptions program = program_options(options);
    // A plain pointer: keeping owns the recorder and has to outlive run_program.
    program.answers = keeping.recorder.get();
    // Declared outside the condition because program keeps its address for the whole run. It is
    // read only when a focus or a plan asks for it.
    CardHistory history;
    if (program.focus || program.plan.planned()) {
        if (!read_card_history(options, true, history, err)) return 2;
        program.history = &history;
    }
    // Every shot is traced with the pointer as the window would draw it.
    auto trace_shots = [&host](Program& p) {
        host.on_shot([&p](const Shot& shot) { trace_shot(p.trace, shot.name, shot.pointer); });
    };
    int status = run_program(host, program, options.trace_path, trace_shots);
    // The callback refers to the Program inside run_program, which is gone by now, so it is
    // removed before finish is called.
    host.on_shot(nullptr);
    for (const auto& failure : host.failures()) err << "flashcards: " << failure << '\n';
    if (host.failed()) status = 2;
    // Called even after a failure, so the remaining outputs are still completed. Later problems
    // only raise the status to 2 and never reset it.
    if (!host.finish(error)) {
        err << "flashcards: " << error << '\n';
        status = 2;
    }
    return status;
}

int run_scripted(const Options& options, std::ostream& err) {
    std::string error;
    auto script = load_script(options.script_path, error);
    if (!script) {
        err << "flashcards: " << error << '\n';
        return 2;
    }
    if (!check_run_files(options, *script, error)) {
        err << "flashcards: " << error << '\n';
        return 2;
    }
    catch_all_stop_signals();
    // A copy, because the checks above need to know whether a shots folder was really given, while
    // the host would keep shots in memory if the name stayed empty.
    Options with_shots = options;
    if (!with_shots.shots_dir || with_shots.shots_dir->empty()) with_shots.shots_dir = ".";
    ScriptHost host(std::move(*script), script_host_options(with_shots));
    return run_on_script_host(host, with_shots, err);
}

}  // namespace vmf
