// The windowed host: an SDL2 window that shows the picture at 4:3, draws the
// pointer, plays the speaker and takes the mouse and keyboard, and the notes
// of MIDI keyboards from a NoteSource. Only this host's own source knows SDL.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/host.h"
#include "midi/midi_notes.h"

namespace vmf {

struct SdlHostOptions {
    bool fullscreen = false;
    bool no_mouse = false;
    std::optional<int> start_seconds{};  // instead of the local time of day
    NoteSource* midi = nullptr;          // MIDI keyboards; none when null (outlives the host)
};

// Opens the window (and the sound, when there is a sound device). Nothing,
// with a message, when no window can be opened.
std::unique_ptr<Host> open_sdl_host(const SdlHostOptions& options, std::string& error);

}  // namespace vmf
