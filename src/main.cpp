// flashcards: options, a host (the window, or the script host for a scripted
// run), the program, the exit status.
#include <iostream>

#include "app/keeping.h"
#include "app/options.h"
#include "app/report_run.h"
#include "app/run_program.h"
#include "app/scripted_run.h"

#ifdef FLASHCARDS_HAVE_SDL
#include "host/sdl_host.h"
#endif

namespace {

int run_in_window(const vmf::Options& options) {
#ifdef FLASHCARDS_HAVE_SDL
    std::string error;
    if (!options.trace_path.empty() && !vmf::can_create_file(options.trace_path, error)) {
        std::cerr << "flashcards: cannot write the trace to " << error << '\n';
        return 2;
    }
    vmf::OpenedRecorder keeping = vmf::open_recorder(options, false, vmf::iso_now, std::cerr);
    if (keeping.failed) return 2;
    vmf::SdlHostOptions host_options;
    host_options.fullscreen = options.fullscreen;
    host_options.no_mouse = options.no_mouse;
    host_options.start_seconds = options.clock_seconds;
    auto host = vmf::open_sdl_host(host_options, error);
    if (!host) {
        std::cerr << "flashcards: " << error << '\n';
        return 1;
    }
    vmf::ProgramOptions program = vmf::program_options(options);
    program.answers = keeping.recorder.get();
    return vmf::run_program(*host, program, options.trace_path);
#else
    (void)options;
    std::cerr << "flashcards: this build has no window; run it with --headless --script FILE\n";
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    vmf::OptionsParse parsed = vmf::parse_options(argc, argv);
    if (!parsed.ok()) {
        std::cerr << "flashcards: " << parsed.error << '\n';
        return 2;
    }
    const vmf::Options& options = parsed.options;
    if (options.help) {
        std::cout << vmf::usage_text();
        return 0;
    }
    if (options.version) {
        std::cout << vmf::version_text();
        return 0;
    }
    if (!options.report_path.empty()) return vmf::run_report(options, std::cerr);
    if (options.open_report) return vmf::open_report(options, std::cerr);
    if (!options.script_path.empty()) return vmf::run_scripted(options, std::cerr);
    return run_in_window(options);
}
