// The program's devices, built on the host seam: an emulated mouse driver (show
// and hide counting, shape masks, limits), the speaker, the clock tick counter
// and time of day, and the keyboard buffer. Both hosts behave the same above it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "values/session_state.h"

namespace vmf {

class Display;
class Trace;

// Thrown out of any device call once the window is closed (or the script has
// ended); the flow catches it and ends the program.
struct ProgramClosed {};

// Seconds per clock tick: 65536 / 1193182.
inline constexpr double kTickSeconds = 65536.0 / 1193182.0;

struct MousePoll {
    int x = 0;
    int y = 0;
    int buttons = 0;
};

class Devices {
public:
    Devices(Host& host, Display& display, Trace& trace);

    // --- mouse driver ---
    int mouse_reset();  // -1 driver present, 0 none
    void mouse_show();
    void mouse_hide();
    MousePoll mouse_poll();  // one poll pass (1 ms of program time headless)
    void mouse_move_to(int x, int y);
    // A 64-byte mask block: 32 bytes screen mask, 32 bytes pointer mask.
    void mouse_set_shape(int hot_x, int hot_y, std::string_view masks);
    void mouse_limit_to_cells(int top_row, int left_column, int bottom_row, int right_column);
    void mouse_limit(int x_min, int x_max, int y_min, int y_max);  // in mouse units
    bool mouse_present() const { return mouse_present_; }
    bool pointer_visible() const { return mouse_present_ && show_count_ == 0; }
    const PointerOverlay& pointer() const { return pointer_; }
    // The buttons of the last poll came from a finger on a touch screen.
    bool pressed_by_finger() const { return input_.finger; }
    // A finger holds the left button down now (it lifts when the finger does).
    bool finger_holds() const { return input_.finger && (input_.held & 1u) != 0; }
    // A card waits for an answer (true) or no longer does: the host's own
    // answer pad, where it has one, answers only meanwhile.
    void taking_answers(bool taking) { host_.taking_answers(taking); }

    // --- speaker and timing ---
    void play_tone(const Tone& tone);
    void wait_ticks(int n);
    int32_t calibrate_delay_unit();
    // Pause for `counts` passes of the empty counting loop; delay_unit of them
    // make one clock tick.
    void pause_counts(double counts, int32_t delay_unit);
    void pause_units(int k, int32_t delay_unit) {
        pause_counts(double(k) * delay_unit, delay_unit);
    }
    uint32_t tick_counter();  // ticks since midnight

    // --- keyboard ---
    void caps_lock_off();
    // Drops every key press waiting: typed, and played on a MIDI keyboard.
    void flush_keys();
    std::string read_key();  // "" when none; extended keys as "\0" + scan code

    // --- MIDI keyboard ---
    // The oldest key played and not yet read (its note-on, 0..127), without
    // pumping: the polls and key reads gather them. The notes of a chord are
    // one key: its first note.
    std::optional<int> read_midi_note();
    void flush_midi_notes() { midi_buffer_.clear(); }
    // From now on the trace tells the MIDI ports found and lost as they are
    // (those of the start-up first), after the start line.
    void trace_midi_ports();

    // --- clock ---
    int32_t clock_seconds();     // hh*3600 + mm*60 + ss
    double next_clock_second();  // the program time at which clock_seconds next turns
    double time_of_day();        // seconds since midnight, tick resolution

    // Until program time `until` only input can change what the waiting
    // screen does: the next poll pass may rest until then (a hint to the host).
    // Not while a key or a played note already waits to be read (keys typed
    // ahead): the screen takes one a pass, and the next would wait for that
    // moment.
    void quiet_until(double until) {
        if (key_buffer_.empty() && midi_buffer_.empty()) host_.quiet_until(until);
    }

    // Let time pass while still handling input (no poll pass of the mouse).
    void sleep(double seconds);
    // Program time in seconds since the start.
    double now() { return host_.seconds(); }

private:
    void pump();  // present, then take what the host has seen
    void clamp_to_limits();

    Host& host_;
    Display& display_;
    Trace& trace_;
    HostInput input_;
    unsigned pressed_since_poll_ = 0;
    std::deque<std::string> key_buffer_;
    std::deque<int> midi_buffer_;
    std::optional<double> press_at_;        // when the last key played was struck
    std::vector<MidiPortSeen> ports_seen_;  // not traced yet
    bool ports_traced_ = false;
    PointerOverlay pointer_;
    bool mouse_present_ = false;
    int show_count_ = -1;
    int limit_x_min_ = 0, limit_x_max_ = 639, limit_y_min_ = 0, limit_y_max_ = 349;
    int mouse_x_ = 0, mouse_y_ = 0;
    bool caps_lock_off_ = false;
};

// The driver's own arrow, used after a reset until a shape is set.
PointerOverlay standard_arrow_overlay();

}  // namespace vmf
