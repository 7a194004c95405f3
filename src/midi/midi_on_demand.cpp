/*
 * Passes calls to the real input once there is one; until then it keeps the wake for later and
 * looks for a system only when due.
 */
#include "midi/midi_on_demand.h"

#include <utility>

namespace vmf {

// `now_` must be declared before `last_look_`, which calls it; the first look comes one interval
// after construction.
MidiOnDemand::MidiOnDemand(Present present, Load load, Now now)
    : present_(std::move(present)),
      load_(std::move(load)),
      now_(std::move(now)),
      last_look_(now_()) {}

void MidiOnDemand::use(std::unique_ptr<NoteSource> real) {
    real_ = std::move(real);
    given_up_ = real_ == nullptr;
    // Hands on a wake set before the real input came.
    if (real_ && wake_) real_->set_wake(wake_, wake_user_);
}

void MidiOnDemand::take_notes(std::vector<TimedNote>& notes, std::vector<PortChange>& ports) {
    if (real_) {
        real_->take_notes(notes, ports);
        return;
    }
    if (given_up_) return;
    const Clock::time_point now = now_();
    if (now - last_look_ < kLookInterval) return;
    last_look_ = now;
    if (!present_()) return;
    use(load_());
    if (real_) real_->take_notes(notes, ports);
}

void MidiOnDemand::set_wake(NoteQueue::Wake wake, void* user) {
    wake_ = wake;
    wake_user_ = user;
    if (real_) real_->set_wake(wake, user);
}

}  // namespace vmf
