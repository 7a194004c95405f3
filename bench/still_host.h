// A host where nothing happens and time costs nothing, so a benchmark measures
// the program's own work. It can type Esc once a given program time is reached.
#pragma once

#include <limits>

#include "host/host.h"

namespace vmf::bench {

class StillHost : public Host {
public:
    void present(const Display&, const PointerOverlay&) override {}
    void pump(HostInput& in) override {
        if (now_ >= esc_at_) in.keys.push_back("\x1b");
    }
    void sleep(double s) override { now_ += s; }
    double seconds() override { return now_; }
    double start_time_of_day() override { return 12 * 3600; }
    void warp_pointer(int, int) override {}
    void speaker_on(double) override {}
    void speaker_off() override {}
    bool has_mouse() override { return true; }

    // Esc is typed at every pump from `seconds` of program time on.
    void esc_after(double seconds) { esc_at_ = now_ + seconds; }

private:
    double now_ = 0;
    double esc_at_ = std::numeric_limits<double>::infinity();
};

}  // namespace vmf::bench
