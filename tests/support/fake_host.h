// A host for unit tests of the devices: time passes only in sleep(), input is
// whatever the test puts in, and every speaker switch is recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/host.h"

namespace vmf::testing {

// A test sets the public fields, lets the code under test call the Host methods, then reads the
// recorded warps, speaker events and hints.
class FakeHost : public Host {
public:
    struct SpeakerEvent {
        double t;
        double hz;  // 0 = off
    };

    void present(const Display&, const PointerOverlay& p) override { last_pointer = p; }
    // Position, held buttons and the close request persist from pump to pump. Movement, presses,
    // keys, notes and ports are delivered once, then cleared. Lists are appended to, so entries
    // already in `in` stay.
    void pump(HostInput& in) override {
        in.x = x;
        in.y = y;
        in.moved = moved;
        in.held = held;
        in.pressed = pressed;
        for (auto& k : keys) in.keys.push_back(k);
        for (auto& n : notes) in.midi_notes.push_back(n);
        for (auto& port : ports) in.midi_ports.push_back(port);
        notes.clear();
        ports.clear();
        in.close_requested = close;
        keys.clear();
        moved = false;
        pressed = 0;
    }
    // Returns at once; a sleep of 0.5 just adds 0.5 to `now`, which also stamps the speaker
    // events.
    void sleep(double s) override { now += s; }
    double seconds() override { return now; }
    double start_time_of_day() override { return start_tod; }
    // Leaves `moved` alone, so the next pump reports the new place without counting the warp as
    // movement, unlike move().
    void warp_pointer(int wx, int wy) override {
        warps.emplace_back(wx, wy);
        x = wx;
        y = wy;
    }
    void speaker_on(double hz) override { speaker.push_back({now, hz}); }
    void speaker_off() override { speaker.push_back({now, 0}); }
    bool has_mouse() override { return mouse; }
    void quiet_until(double until) override { quiet_hints.push_back(until); }

    void move(int nx, int ny) {
        x = nx;
        y = ny;
        moved = true;
    }

    double now = 0;
    // Noon, as 43200 seconds.
    double start_tod = 12 * 3600;
    int x = 0, y = 0;
    bool moved = false;
    unsigned held = 0, pressed = 0;
    std::vector<std::string> keys;
    std::vector<PlayedNote> notes;
    std::vector<MidiPortSeen> ports;
    bool close = false;
    bool mouse = true;
    PointerOverlay last_pointer;
    std::vector<std::pair<int, int>> warps;
    std::vector<SpeakerEvent> speaker;
    std::vector<double> quiet_hints;  // every quiet_until, in order
};

}  // namespace vmf::testing
