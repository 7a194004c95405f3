// The loadable MIDI support, flashcards-midi.so: RtMidi with its ALSA and
// JACK back ends, kept out of the program so that their libraries are loaded
// only when a MIDI system is there. Its one entry point, looked up by name.
#pragma once

#include <cstddef>

#include "midi/midi_notes.h"

#define FLASHCARDS_MIDI_EXPORT __attribute__((visibility("default")))

namespace vmf {

inline constexpr const char* kMidiModuleFile = "flashcards-midi.so";
inline constexpr const char* kMidiModuleEntry = "flashcards_midi_open_v1";

}  // namespace vmf

// Opens the MIDI systems that answer and listens to every input port, or to
// the ports whose names contain `port` when it is not empty. Gives nothing,
// with one line (nul-terminated, cut to error_size) in `error`, only when a
// port was named and none matches. The caller deletes what it gives.
extern "C" FLASHCARDS_MIDI_EXPORT vmf::NoteSource* flashcards_midi_open_v1(const char* port,
                                                                           char* error,
                                                                           size_t error_size);
