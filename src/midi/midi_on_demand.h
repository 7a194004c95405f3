// MIDI input that costs nothing until a MIDI system is there: it stands in
// for the real input (a library of its own, loaded only when needed), asks at
// most once a second whether a MIDI system has come, and loads the real input
// then. A real input that cannot be loaded is not asked for again: the run
// goes on without MIDI.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "midi/midi_notes.h"

namespace vmf {

class MidiOnDemand : public NoteSource {
public:
    using Clock = std::chrono::steady_clock;
    // Whether some MIDI system may answer (cheap: asked every second).
    using Present = std::function<bool()>;
    // The real input; nothing when it cannot be had.
    using Load = std::function<std::unique_ptr<NoteSource>()>;
    using Now = std::function<Clock::time_point()>;
    static constexpr std::chrono::seconds kLookInterval{1};

    MidiOnDemand(Present present, Load load, Now now = Clock::now);

    // The real input, had already; nullptr: none will ever be (no more looking).
    void use(std::unique_ptr<NoteSource> real);

    void take_notes(std::vector<TimedNote>& notes, std::vector<PortChange>& ports) override;
    void set_wake(NoteQueue::Wake wake, void* user) override;

    bool loaded() const { return real_ != nullptr; }

private:
    Present present_;
    Load load_;
    Now now_;
    Clock::time_point last_look_;
    bool given_up_ = false;
    std::unique_ptr<NoteSource> real_;
    NoteQueue::Wake wake_ = nullptr;
    void* wake_user_ = nullptr;
};

}  // namespace vmf
