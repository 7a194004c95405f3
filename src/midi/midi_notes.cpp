#include "midi/midi_notes.h"

namespace vmf {

namespace {

constexpr unsigned char kStatusBit = 0x80;  // set on status bytes only
constexpr unsigned char kRealTime = 0xF8;   // and above: real-time bytes
constexpr unsigned char kSystem = 0xF0;     // and above: system messages
constexpr unsigned char kNoteOn = 0x90;

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The data bytes of a channel message of this status.
size_t data_length(unsigned char status) {
    const unsigned char kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

}  // namespace

void MidiStream::read(const unsigned char* bytes, size_t size, OnNote on_note, void* user) {
    for (size_t i = 0; bytes && i < size; ++i) {
        const unsigned char b = bytes[i];
        if (b >= kRealTime) continue;  // clock, start, stop, sensing, reset: no effect
        if (b & kStatusBit) {
            // Mended: a system exclusive message never ended left the port
            // deaf. Any status byte ends one; a system message also ends the
            // running status.
            in_exclusive_ = b == kSystem;
            status_ = b < kSystem ? b : 0;
            have_ = 0;
            continue;
        }
        if (in_exclusive_ || status_ == 0) continue;
        data_[have_++] = b;
        if (have_ < data_length(status_)) continue;
        have_ = 0;
        if ((status_ & 0xF0) == kNoteOn && data_[1] != 0) on_note(data_[0], user);
    }
}

void MidiStream::read(const unsigned char* bytes, size_t size, std::vector<int>& notes) {
    read(
        bytes, size,
        [](int note, void* to) { static_cast<std::vector<int>*>(to)->push_back(note); }, &notes);
}

bool port_name_matches(std::string_view name, std::string_view wanted) {
    if (wanted.size() > name.size()) return false;
    for (size_t start = 0; start + wanted.size() <= name.size(); ++start) {
        size_t i = 0;
        while (i < wanted.size() && lower(name[start + i]) == lower(wanted[i])) ++i;
        if (i == wanted.size()) return true;
    }
    return false;
}

void NoteQueue::set_wake(Wake wake, void* user) {
    std::lock_guard lock(mutex_);
    wake_ = wake;
    wake_user_ = user;
}

void NoteQueue::push(int note, MidiClock::time_point at) {
    std::lock_guard lock(mutex_);
    if (count_ == kCapacity) {
        ++dropped_;
        return;
    }
    ring_[(first_ + count_) % kCapacity] = {note, at};
    ++count_;
    if (count_ == 1 && wake_) wake_(wake_user_);
}

void NoteQueue::take(std::vector<TimedNote>& notes) {
    std::lock_guard lock(mutex_);
    for (; count_ > 0; --count_) {
        notes.push_back(ring_[first_]);
        first_ = (first_ + 1) % kCapacity;
    }
}

size_t NoteQueue::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void NoteQueue::wake() {
    std::lock_guard lock(mutex_);
    if (wake_) wake_(wake_user_);
}

}  // namespace vmf
