#include "midi/midi_systems.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace vmf {

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

MidiSystemPlaces midi_system_places_from_environment() {
    MidiSystemPlaces places;
    places.uid = ::geteuid();
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    if (server && *server) places.jack_server = server;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) places.runtime_dir = runtime;
    return places;
}

std::string no_midi_system_error(const std::string& port) {
    return "no MIDI system answered (no ALSA sequencer, no JACK server), so there is no MIDI input "
           "'" +
           port + "'";
}

bool alsa_sequencer_present(const MidiSystemPlaces& places) {
    return exists(places.alsa_sequencer);
}

bool jack_server_present(const MidiSystemPlaces& places) { return jack_server_mark(places) != 0; }

uint64_t jack_server_mark(const MidiSystemPlaces& places) {
    const std::string uid = std::to_string(places.uid);
    const std::string& server = places.jack_server;
    const std::string jack1 = "/jack-" + uid + "/" + server + "/jack_0";
    const std::string places_of_servers[] = {
        // JACK2: one socket per server and user, in the shared memory folder.
        places.shm_dir + "/jack_" + server + "_" + uid + "_0",
        // JACK1: a folder per user holding one per server.
        places.shm_dir + jack1,
        places.tmp_dir + jack1,
        // PipeWire, which may speak JACK to its clients.
        places.runtime_dir.empty() ? std::string() : places.runtime_dir + "/pipewire-0",
    };
    for (const std::string& path : places_of_servers) {
        struct stat info;
        if (path.empty() || ::stat(path.c_str(), &info) != 0) continue;
        // Mended: a server started in place of a killed one, whose socket
        // stayed, waited out the refusals' ever longer pauses (13 s and more).
        // A socket made again is a new file: another inode, or another time.
        const uint64_t mark = uint64_t(info.st_ino) * 1000003u ^
                              uint64_t(info.st_ctim.tv_sec) * 1000000007u ^
                              uint64_t(info.st_ctim.tv_nsec);
        return mark == 0 ? 1 : mark;
    }
    return 0;
}

MidiSystemsPresent midi_systems_present(const MidiSystemPlaces& places) {
    return {.alsa = alsa_sequencer_present(places), .jack = jack_server_present(places)};
}

bool ConnectBackoff::due(uint64_t mark, Clock::time_point now) {
    if (mark != mark_) {
        mark_ = mark;
        wait_ = Clock::duration{0};
        return mark != 0;
    }
    return mark != 0 && now >= next_try_;
}

void ConnectBackoff::failed(Clock::time_point now) {
    wait_ = wait_ == Clock::duration{0} ? Clock::duration{kFirstWait}
                                        : std::min<Clock::duration>(wait_ * 2, kLongestWait);
    next_try_ = now + wait_;
}

void ConnectBackoff::connected() {
    wait_ = Clock::duration{0};
    next_try_ = Clock::time_point{};
}

}  // namespace vmf
