// The seam between the program and the operating system. Everything above it
// (the emulated mouse driver, speaker, clock and keyboard in frame/) is the same
// for the window and for the headless script run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vmf {

class Display;

// The pointer as the emulated mouse driver shows it. The host draws it over the
// picture by inverting the colour numbers under the "1" bits of pointer_mask
// (after AND with screen_mask); it is never part of the picture itself.
struct PointerOverlay {
    bool visible = false;
    int x = 0;  // mouse units: 640 across in every mode, one per pixel line down
    int y = 0;
    int hot_x = 0;
    int hot_y = 0;
    std::array<uint16_t, 16> screen_mask{};  // most significant bit = leftmost pixel
    std::array<uint16_t, 16> pointer_mask{};
};

// A key played on a MIDI keyboard: a note-on (0..127), at program time `at`.
struct PlayedNote {
    int note = 0;
    double at = 0;
};

// A MIDI keyboard's port that began (found) or stopped (lost) being heard.
struct MidiPortSeen {
    std::string port;
    bool found = true;
};

// What the host has seen since the last pump.
struct HostInput {
    int x = 0;  // pointer position in mouse units, as the host last saw it
    int y = 0;
    bool moved = false;                    // the pointer moved since the last pump
    unsigned held = 0;                     // buttons down now: 1 left, 2 right, 4 middle
    unsigned pressed = 0;                  // buttons that went down since the last pump
    std::vector<std::string> keys;         // keys typed since the last pump, oldest first
    std::vector<PlayedNote> midi_notes;    // MIDI note-ons since the last pump, oldest first
    std::vector<MidiPortSeen> midi_ports;  // MIDI ports found and lost since the last pump
    bool close_requested = false;          // the window was closed / the script ended
    bool finger = false;                   // the last press came from a finger on a touch screen
};

class Host {
public:
    virtual ~Host() = default;

    // Show the picture as it stands, with the pointer on top. Called before every
    // pump; a host presents only when something changed.
    virtual void present(const Display& display, const PointerOverlay& pointer) = 0;
    // Gather input without letting time pass. Appends to keys; sets the rest.
    virtual void pump(HostInput& input) = 0;
    // Let time pass, still handling window events (and, headless, script commands).
    virtual void sleep(double seconds) = 0;
    // One poll pass of a wait: like sleep, but a window may end it as soon as
    // input arrives (the script host's passes are plain sleeps).
    virtual void rest(double seconds) { sleep(seconds); }
    // A hint for the next rest alone: until program time `until` (as seconds()
    // counts it) nothing but input can change what the program does, so that
    // rest may last until then instead of its own seconds, still ended at once
    // by input. A window uses it to sleep through an idle screen; the script
    // host ignores it (its passes stay 1 ms of program time).
    virtual void quiet_until(double until) { (void)until; }
    // Seconds of program time since the start (monotonic).
    virtual double seconds() = 0;
    // Local time of day at program time 0, in seconds since midnight.
    virtual double start_time_of_day() = 0;
    // Put the OS pointer at a position in mouse units.
    virtual void warp_pointer(int x, int y) = 0;
    // The speaker: a square wave at hz (the timer's exact rate) until speaker_off.
    virtual void speaker_on(double hz) = 0;
    virtual void speaker_off() = 0;
    // False when no mouse driver should answer (the keyboard alone drives).
    virtual bool has_mouse() = 0;
    // How much time one poll pass of a wait takes. The script host's passes
    // take 1 ms of program time; a window may rest longer between passes so an
    // idle program costs almost no processor time (input still wakes it).
    virtual double poll_pass_seconds() { return 0.001; }
    // Whether the program takes answers now (a card waits for one): a host
    // with an answer pad of its own lets it answer only then.
    virtual void taking_answers(bool) {}
};

}  // namespace vmf
