// One MIDI system of flashcards-midi.so, as its input follows it: the ports
// chosen are listened to as they come, and let go as they go.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_notes.h"
#include "midi/midi_systems.h"

namespace vmf {

class MidiBackend {
public:
    virtual ~MidiBackend() = default;

    // Connects to the system when it is there (and its turn has come), listens
    // to the chosen ports not listened to yet (every input port, or those
    // whose names contain `wanted`), lets go of those gone, and appends each
    // port found or lost to `changes`. Gives the number listened to.
    virtual size_t follow(const std::string& wanted, std::vector<PortChange>& changes) = 0;
    // Whether the system answered at the last follow.
    virtual bool answered() const = 0;
    // Whether the system said something changed (a port came or went, the
    // server went) since the last follow, so that it should follow now.
    virtual bool stirred() const { return false; }
};

// JACK, through libjack: one client with one input port, connected to each
// port chosen, active only while it listens to one.
std::unique_ptr<MidiBackend> jack_backend(const MidiSystemPlaces& places, NoteQueue& queue);

}  // namespace vmf
