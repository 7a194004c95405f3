#include "midi/midi_input.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <vector>

#include "midi/midi_module.h"
#include "midi/midi_systems.h"

#ifndef FLASHCARDS_MIDI_MODULE_DIR
#error "FLASHCARDS_MIDI_MODULE_DIR: where flashcards-midi.so is installed, relative to the program"
#endif

namespace vmf {

namespace {

using OpenEntry = decltype(&flashcards_midi_open_v1);

std::filesystem::path program_dir() {
    std::array<char, 4096> buffer{};
    const ssize_t size = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (size <= 0) return {};
    return std::filesystem::path(std::string(buffer.data(), size_t(size))).parent_path();
}

bool is_file(const std::filesystem::path& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The MIDI support's entry point, loaded from beside the program: where it
// is installed, else next to the program (a build tree). Never from the
// current folder or a path the environment gives. Nothing, with one line in
// `error`, when it cannot be loaded.
OpenEntry load_module(std::string& error) {
    const std::filesystem::path dir = program_dir();
    if (dir.empty()) {
        error = "cannot load the MIDI support: the program does not know where it is";
        return nullptr;
    }
    const std::filesystem::path places[] = {
        (dir / FLASHCARDS_MIDI_MODULE_DIR / kMidiModuleFile).lexically_normal(),
        dir / kMidiModuleFile,
    };
    for (const auto& path : places) {
        if (!is_file(path)) continue;
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = ::dlerror();
            error = std::string("cannot load the MIDI support: ") + (why ? why : path.c_str());
            return nullptr;
        }
        // Kept loaded to the end: its threads and inputs may outlive any scope.
        if (void* entry = ::dlsym(module, kMidiModuleEntry))
            return reinterpret_cast<OpenEntry>(entry);
        error = "cannot load the MIDI support: " + path.string() + " has no " + kMidiModuleEntry;
        ::dlclose(module);
        return nullptr;
    }
    error = std::string("cannot load the MIDI support: no ") + kMidiModuleFile + " in " +
            places[0].parent_path().string() + " or " + dir.string();
    return nullptr;
}

// The real input from the MIDI support, loaded at the first call. Nothing,
// with one line in `error`, when the support cannot be loaded or a named
// port is not there.
std::unique_ptr<NoteSource> open_real(const std::string& port, std::string& error) {
    static std::string load_error;
    static const OpenEntry entry = load_module(load_error);
    if (!entry) {
        error = load_error;
        return nullptr;
    }
    std::vector<char> line(port.size() + 256, '\0');  // room for the port's name in the line
    std::unique_ptr<NoteSource> input(entry(port.c_str(), line.data(), line.size()));
    if (!input) error = line.data();
    return input;
}

}  // namespace

std::unique_ptr<MidiInput> MidiInput::open(const MidiInputOptions& options, std::string& error) {
    const MidiSystemPlaces places = midi_system_places_from_environment();
    const bool present = midi_systems_present(places).any();
    if (!present && !options.port.empty()) {
        error = no_midi_system_error(options.port);
        return nullptr;
    }
    const std::string port = options.port;
    auto input =
        std::make_unique<MidiInput>([places] { return midi_systems_present(places).any(); },
                                    [port] {
                                        // Without a port named, nothing can fail but the loading,
                                        // which then leaves the run without MIDI, silently.
                                        std::string ignored;
                                        return open_real(port, ignored);
                                    });
    if (present) {
        std::unique_ptr<NoteSource> real = open_real(options.port, error);
        if (!real && !options.port.empty()) return nullptr;
        input->use(std::move(real));
    }
    return input;
}

}  // namespace vmf
