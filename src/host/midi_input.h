// MIDI keyboards through RtMidi, for the windowed host: the ALSA sequencer
// and JACK, whichever answer. It listens to every MIDI input port (or to the
// ports a --midi PORT names) and looks about once a second for ports that
// came or went; played note-ons wait in a bounded queue for the program.
// Left out: every other MIDI message, output, and virtual ports of its own.
// A JACK client never starts a JACK server; no MIDI system at all is normal.
#pragma once

#include <memory>
#include <string>

#include "host/midi_notes.h"

namespace vmf {

struct MidiInputOptions {
    // Empty: every input port, now and later. Else only the ports whose
    // names contain it (ignoring case).
    std::string port{};
};

class MidiInput : public NoteSource {
public:
    // Opens the MIDI systems that answer and the chosen ports. Fails (nothing,
    // with one line in `error`) only when a port was named and none matches.
    static std::unique_ptr<MidiInput> open(const MidiInputOptions& options, std::string& error);
};

}  // namespace vmf
