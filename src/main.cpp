// flashcards: options, a host (the window, or the script host for a scripted
// run), the program, the exit status.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <new>

#include "app/keeping.h"
#include "app/options.h"
#include "app/report_run.h"
#include "app/run_program.h"
#include "app/scripted_run.h"
#include "host/stop_signals.h"

#ifdef FLASHCARDS_HAVE_SDL
#include "window/sdl_host.h"
#endif
#ifdef FLASHCARDS_HAVE_MIDI
#include "midi/midi_input.h"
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
    vmf::CardHistory history;
    if ((options.focus || options.cards > 0 || options.minutes > 0) &&
        !vmf::read_card_history(options, false, history, std::cerr))
        return 2;
    vmf::SdlHostOptions host_options;
    host_options.fullscreen = options.fullscreen;
    host_options.no_mouse = options.no_mouse;
    host_options.start_seconds = options.clock_seconds;
#ifdef FLASHCARDS_HAVE_MIDI
    // Before the window: a --midi PORT that names no port ends the run here.
    std::unique_ptr<vmf::MidiInput> midi;
    if (!options.no_midi) {
        midi = vmf::MidiInput::open({.port = options.midi_port}, error);
        if (!midi) {
            std::cerr << "flashcards: " << error << '\n';
            return 2;
        }
        host_options.midi = midi.get();
    }
#else
    if (!options.midi_port.empty()) {
        std::cerr << "flashcards: this build has no MIDI input; run it without --midi\n";
        return 2;
    }
#endif
    auto host = vmf::open_sdl_host(host_options, error);
    if (!host) {
        std::cerr << "flashcards: " << error << '\n';
        return 1;
    }
    // After the window is open, so these take over from the window system's own.
    vmf::catch_all_stop_signals();
    vmf::ProgramOptions program = vmf::program_options(options);
    program.answers = keeping.recorder.get();
    if (program.focus || program.plan.planned()) program.history = &history;
    return vmf::run_program(*host, program, options.trace_path);
#else
    (void)options;
    std::cerr << "flashcards: this build has no window; run it with --headless --script FILE\n";
    return 1;
#endif
}

// Mended: running out of memory used to abort with a core dump and a message
// from the C++ runtime; it ends with one line and status 1.
[[noreturn]] void out_of_memory() {
    static const char kMessage[] = "flashcards: out of memory\n";
    ssize_t ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)ignored;
    ::_exit(1);
}

// Also where an exception cannot travel (a destructor, a noexcept call).
[[noreturn]] void on_terminate() {
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            out_of_memory();
        } catch (...) {
        }
    }
    std::abort();
}

int run(int argc, char** argv) {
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

}  // namespace

int main(int argc, char** argv) {
    std::set_terminate(on_terminate);
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        out_of_memory();
    }
}
