// What the hosts with real MIDI devices share with the tests: reading a
// note-on out of a MIDI message, a bounded queue that carries notes from the
// MIDI threads to the program, and which port names a --midi PORT picks.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace vmf {

// The note number of a note-on with a velocity above 0: exactly the three
// bytes 9n kk vv. Everything else (note-offs, a note-on of velocity 0,
// controllers, messages in running status without their status byte, system
// messages, anything cut short or too long) gives nothing.
std::optional<int> note_on_number(const unsigned char* bytes, size_t size);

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

    void push(int note);
    // Appends every note waiting to `notes`, oldest first, and empties the queue.
    void take(std::vector<int>& notes);
    size_t dropped() const;

private:
    mutable std::mutex mutex_;
    Wake wake_ = nullptr;
    void* wake_user_ = nullptr;
    std::array<unsigned char, kCapacity> ring_{};
    size_t first_ = 0;
    size_t count_ = 0;
    size_t dropped_ = 0;
};

// Where a host with real devices takes the notes played since it last asked.
class NoteSource {
public:
    virtual ~NoteSource() = default;
    // Appends the notes played since the last call, oldest first; may look
    // for new ports on the way (it keeps that cheap).
    virtual void take_notes(std::vector<int>& notes) = 0;
    // What to call when notes come while none were waiting (see NoteQueue);
    // nullptr stops the calls before the host goes.
    virtual void set_wake(NoteQueue::Wake wake, void* user) = 0;
};

}  // namespace vmf
