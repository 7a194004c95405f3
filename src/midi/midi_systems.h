// Whether a MIDI system may answer, asked of the file system alone: no MIDI
// library, only a few stat calls, cheap enough to ask every second. The ALSA
// sequencer is there when its device is; a JACK server when its socket is
// (JACK2's or JACK1's, for the server a client would talk to), or when
// PipeWire runs, which may serve JACK clients. And how often to knock again
// on a system that is there but does not let us in.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace vmf {

// Where the MIDI systems leave their marks; the real ones come from the
// environment, a test's from a folder of its own.
struct MidiSystemPlaces {
    std::string alsa_sequencer = "/dev/snd/seq";
    std::string shm_dir = "/dev/shm";  // JACK2's sockets, JACK1's folders
    std::string tmp_dir = "/tmp";      // JACK1's folders, on some systems
    std::string runtime_dir{};  // $XDG_RUNTIME_DIR, where PipeWire's socket is; none if empty
    uid_t uid = 0;
    std::string jack_server = "default";  // the server a JACK client talks to
};

// The places of this machine: $JACK_DEFAULT_SERVER (or "default"),
// $XDG_RUNTIME_DIR, the user's id.
MidiSystemPlaces midi_system_places_from_environment();

struct MidiSystemsPresent {
    bool alsa = false;
    bool jack = false;  // a JACK server, or PipeWire, may answer
    bool any() const { return alsa || jack; }
};

// What a --midi PORT gets when no MIDI system answers.
std::string no_midi_system_error(const std::string& port);

bool alsa_sequencer_present(const MidiSystemPlaces& places);
bool jack_server_present(const MidiSystemPlaces& places);
// Which server's mark is there: 0 when none, else a number that changes when
// a server leaves a new one (its socket made again), also in place of one a
// killed server left behind.
uint64_t jack_server_mark(const MidiSystemPlaces& places);
MidiSystemsPresent midi_systems_present(const MidiSystemPlaces& places);

// When to try to connect to a system again: at once when it is (again)
// there, or its mark changed (a new server), then after each failure 1, 2, 4,
// 8 and at most 16 seconds later, until a connection holds or the system goes.
class ConnectBackoff {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kFirstWait{1};
    static constexpr std::chrono::seconds kLongestWait{16};

    // Whether to try now, given whether the system is there now.
    bool due(bool present, Clock::time_point now) { return due(uint64_t(present), now); }
    // The same with the system's mark: 0 when it is not there.
    bool due(uint64_t mark, Clock::time_point now);
    void failed(Clock::time_point now);
    void connected();

private:
    uint64_t mark_ = 0;
    Clock::duration wait_{0};
    Clock::time_point next_try_{};
};

}  // namespace vmf
