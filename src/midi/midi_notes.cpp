#include "midi/midi_notes.h"

namespace vmf {

namespace {

constexpr unsigned char kStatusMask = 0xF0;
constexpr unsigned char kNoteOn = 0x90;
constexpr unsigned char kDataMask = 0x80;  // set on status bytes only

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

std::optional<int> note_on_number(const unsigned char* bytes, size_t size) {
    if (bytes == nullptr || size != 3) return std::nullopt;
    if ((bytes[0] & kStatusMask) != kNoteOn) return std::nullopt;
    if ((bytes[1] & kDataMask) != 0 || (bytes[2] & kDataMask) != 0) return std::nullopt;
    if (bytes[2] == 0) return std::nullopt;  // velocity 0: a note-off
    return bytes[1];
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

void NoteQueue::push(int note) {
    std::lock_guard lock(mutex_);
    if (count_ == kCapacity) {
        ++dropped_;
        return;
    }
    ring_[(first_ + count_) % kCapacity] = static_cast<unsigned char>(note);
    ++count_;
    if (count_ == 1 && wake_) wake_(wake_user_);
}

void NoteQueue::take(std::vector<int>& notes) {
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

}  // namespace vmf
