// MIDI keyboards for the windowed host: the ALSA sequencer and JACK,
// whichever answer. It listens to every MIDI input port (or to the ports a
// --midi PORT names) and looks twice a second for ports that came or went
// (and at once when JACK tells it); played note-ons wait, with the moment
// they came, in a bounded queue for the program, and the ports found and lost
// are told to it.
// Left out: every other MIDI message, output, and virtual ports of its own.
// A JACK client never starts a JACK server; no MIDI system at all is normal.
//
// The MIDI libraries live in a library of their own, flashcards-midi.so,
// loaded only once a MIDI system is there (midi/midi_module.h); until then
// the input only looks, once a second, whether one has come.
#pragma once

#include <memory>
#include <string>

#include "midi/midi_on_demand.h"

namespace vmf {

struct MidiInputOptions {
    // Empty: every input port, now and later. Else only the ports whose
    // names contain it (ignoring case).
    std::string port{};
};

class MidiInput : public MidiOnDemand {
public:
    // Opens the MIDI systems that answer and the chosen ports. Fails (nothing,
    // with one line in `error`) only when a port was named and none matches,
    // or when the MIDI support it needs for that cannot be loaded.
    static std::unique_ptr<MidiInput> open(const MidiInputOptions& options, std::string& error);

    using MidiOnDemand::MidiOnDemand;
};

}  // namespace vmf
