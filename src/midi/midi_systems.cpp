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

bool jack_server_present(const MidiSystemPlaces& places) {
    const std::string uid = std::to_string(places.uid);
    const std::string& server = places.jack_server;
    // JACK2: one socket per server and user, in the shared memory folder.
    if (exists(places.shm_dir + "/jack_" + server + "_" + uid + "_0")) return true;
    // JACK1: a folder per user holding one per server.
    const std::string jack1 = "/jack-" + uid + "/" + server + "/jack_0";
    if (exists(places.shm_dir + jack1) || exists(places.tmp_dir + jack1)) return true;
    // PipeWire, which may speak JACK to its clients.
    return !places.runtime_dir.empty() && exists(places.runtime_dir + "/pipewire-0");
}

MidiSystemsPresent midi_systems_present(const MidiSystemPlaces& places) {
    return {.alsa = alsa_sequencer_present(places), .jack = jack_server_present(places)};
}

bool ConnectBackoff::due(bool present, Clock::time_point now) {
    if (!present) {
        was_present_ = false;
        wait_ = Clock::duration{0};
        return false;
    }
    if (!was_present_) {
        was_present_ = true;
        return true;
    }
    return now >= next_try_;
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
