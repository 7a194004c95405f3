// The input a host gathers from its own events between two pumps; only the
// hosts include it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"

namespace vmf {

// What a host gathers between two pumps. hand_over gives it to the program:
// the position and held buttons as they stand, the moves, presses and keys
// since the last pump, which then start afresh; it tells whether the host
// took any event since the last pump (`events`, which the host counts).
struct GatheredInput {
    int x = 0;
    int y = 0;
    bool moved = false;
    unsigned held = 0;
    unsigned pressed = 0;
    std::vector<std::string> keys;
    std::vector<PlayedNote> midi_notes;
    std::vector<MidiPortSeen> midi_ports;
    bool closed = false;
    bool finger = false;  // the last press came from a finger, not a mouse
    uint64_t events = 0;  // the host's events taken so far

    bool hand_over(HostInput& input) {
        input.x = x;
        input.y = y;
        input.moved = moved;
        input.held = held;
        input.pressed = pressed;
        for (auto& key : keys) input.keys.push_back(std::move(key));
        input.midi_notes.insert(input.midi_notes.end(), midi_notes.begin(), midi_notes.end());
        for (auto& port : midi_ports) input.midi_ports.push_back(std::move(port));
        input.close_requested = closed;
        input.finger = finger;
        moved = false;
        pressed = 0;
        keys.clear();
        midi_notes.clear();
        midi_ports.clear();
        const bool came = events != events_handed_over_;
        events_handed_over_ = events;
        return came;
    }

private:
    uint64_t events_handed_over_ = 0;  // `events` at the last hand_over
};

}  // namespace vmf
