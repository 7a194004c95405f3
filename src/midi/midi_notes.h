// What the hosts with real MIDI devices share with the tests: reading the
// note-ons out of a port's bytes, a bounded queue that carries notes from the
// MIDI threads to the program, and which port names a --midi PORT picks.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vmf {

using MidiClock = std::chrono::steady_clock;

// A note-on as it came: its number (0..127) and when it came.
struct TimedNote {
    int note = 0;
    MidiClock::time_point at{};
};

// A port that began or stopped being listened to.
struct PortChange {
    std::string port;
    bool found = true;  // false: lost
};

// A port's bytes read as MIDI reads them, one stream a port: running status
// (a message without its status byte takes the last one), any status byte
// ending a system exclusive message (an unended one never leaves the port
// deaf), real-time bytes anywhere, even inside a message. Gives the note of
// every note-on with a velocity above 0 (velocity 0 is a note-off); every
// other message gives nothing.
class MidiStream {
public:
    // Reads `size` bytes and calls `on_note` (with `user`) for each note-on
    // they end; allocates nothing, so a real-time thread may read.
    using OnNote = void (*)(int note, void* user);
    void read(const unsigned char* bytes, size_t size, OnNote on_note, void* user);
    // The same, appending the notes to `notes`.
    void read(const unsigned char* bytes, size_t size, std::vector<int>& notes);

private:
    unsigned char status_ = 0;  // the running status (a channel message's), 0: none
    bool in_exclusive_ = false;
    std::array<unsigned char, 2> data_{};
    size_t have_ = 0;
};

// Whether a --midi PORT chooses the port of this name: its name contains
// PORT, ignoring the case of letters.
bool port_name_matches(std::string_view name, std::string_view wanted);

// Notes from the MIDI threads, in order, for the program's thread. It holds a
// fixed number; notes beyond it are dropped until the program takes some, so
// a flood of messages never blocks a sender nor grows the program.
class NoteQueue {
public:
    static constexpr size_t kCapacity = 64;

    // Called (on the sender's thread, under the queue's lock) when a note
    // comes to an empty queue, so that a program resting until input wakes:
    // once per batch, however many follow.
    using Wake = void (*)(void* user);
    void set_wake(Wake wake, void* user);

    void push(int note, MidiClock::time_point at = MidiClock::now());
    // Appends every note waiting to `notes`, oldest first, and empties the queue.
    void take(std::vector<TimedNote>& notes);
    size_t dropped() const;
    // Wakes the program as a note would (something besides a note wants it).
    void wake();

private:
    mutable std::mutex mutex_;
    Wake wake_ = nullptr;
    void* wake_user_ = nullptr;
    std::array<TimedNote, kCapacity> ring_{};
    size_t first_ = 0;
    size_t count_ = 0;
    size_t dropped_ = 0;
};

// Where a host with real devices takes the notes played since it last asked.
class NoteSource {
public:
    virtual ~NoteSource() = default;
    // Appends the notes played since the last call, oldest first, and the
    // ports found and lost since then; may look for new ports on the way (it
    // keeps that cheap).
    virtual void take_notes(std::vector<TimedNote>& notes, std::vector<PortChange>& ports) = 0;
    // What to call when notes come while none were waiting (see NoteQueue);
    // nullptr stops the calls before the host goes.
    virtual void set_wake(NoteQueue::Wake wake, void* user) = 0;
};

}  // namespace vmf
