// A Program on a host that never shows anything and only counts time, for
// tests of the music model and the staff drawings.
#pragma once

#include <string>
#include <vector>

#include "frame/program.h"
#include "host/host.h"

namespace vmf::testing {

class QuietHost : public Host {
public:
    void present(const Display&, const PointerOverlay&) override {}
    void pump(HostInput& in) override {
        for (auto& k : keys) in.keys.push_back(k);
        keys.clear();
    }
    void sleep(double s) override { now += s; }
    double seconds() override { return now; }
    double start_time_of_day() override { return 12 * 3600; }
    void warp_pointer(int, int) override {}
    void speaker_on(double hz) override { speaker_hz.push_back(hz); }
    void speaker_off() override {}
    bool has_mouse() override { return true; }

    double now = 0;
    std::vector<std::string> keys;  // typed at the next pump
    std::vector<double> speaker_hz;
};

// A program in the flashcard screen's mode with the start-up tables in place.
struct QuietProgram {
    QuietProgram() {
        p.display.set_display_mode(DisplayMode::low16);
        constexpr float kBlackKeys[23] = {0,  2,  3,  5,  6,  7,  9,  10, 12, 13, 14, 16,
                                          17, 19, 20, 21, 23, 24, 26, 27, 28, 30, 31};
        for (int i = 0; i < 23; ++i)
            p.state.black_key_table[static_cast<size_t>(i)] = kBlackKeys[i];
    }
    QuietHost host;
    Program p{host};
};

}  // namespace vmf::testing
