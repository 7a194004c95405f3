#include "frame/devices.h"

#include <algorithm>
#include <cmath>

#include "display/display.h"
#include "frame/trace.h"
#include "host/keys.h"

namespace vmf {

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Kept: the keyboard buffer holds 15 keys, as the PC's did; later keys are lost.
constexpr size_t kKeyBufferSize = 15;
// Notes played faster than the program reads them wait here; a burst beyond
// it is dropped, so a flood of messages never grows the program.
constexpr size_t kMidiBufferSize = 16;
// Mended: a chord's later notes were taken as the next key, answering the
// card the first note brought before anyone saw it. Notes struck within this
// long of a key press's first note are that one press: a chord as a hand strikes it (its notes 4 to
// 64 ms apart) answers once, with its first note. Notes further apart are a player's next key.
constexpr double kChordSeconds = 0.080;
// The pause loop counts this many passes per clock tick.
constexpr int32_t kCountsPerTick = 1000;
constexpr unsigned kTimerHz = 1193182;

// The driver's own arrow: an outlined arrow with its tip at the hot spot.
constexpr std::array<uint16_t, 16> kStandardArrow = {
    0b1000000000000000, 0b1100000000000000, 0b1110000000000000, 0b1111000000000000,
    0b1111100000000000, 0b1111110000000000, 0b1111111000000000, 0b1111111100000000,
    0b1111111110000000, 0b1111100000000000, 0b1101100000000000, 0b1000110000000000,
    0b0000110000000000, 0b0000011000000000, 0b0000011000000000, 0b0000000000000000,
};

}  // namespace

PointerOverlay standard_arrow_overlay() {
    PointerOverlay p;
    p.screen_mask.fill(0xFFFF);
    p.pointer_mask = kStandardArrow;
    return p;
}

Devices::Devices(Host& host, Display& display, Trace& trace)
    : host_(host), display_(display), trace_(trace), pointer_(standard_arrow_overlay()) {}

void Devices::pump() {
    pointer_.visible = pointer_visible();
    pointer_.x = mouse_x_;
    pointer_.y = mouse_y_;
    host_.present(display_, pointer_);
    input_.keys.clear();
    input_.midi_notes.clear();
    input_.midi_ports.clear();
    input_.moved = false;
    input_.pressed = 0;
    input_.close_requested = false;
    host_.pump(input_);
    // A press seen by any pump counts for the next mouse poll, even when the
    // button came up again before it.
    pressed_since_poll_ |= input_.pressed;
    for (auto& key : input_.keys) {
        if (key_buffer_.size() < kKeyBufferSize) key_buffer_.push_back(std::move(key));
    }
    input_.keys.clear();
    for (const PlayedNote& played : input_.midi_notes) {
        const bool same_press =
            press_at_ && played.at >= *press_at_ && played.at - *press_at_ < kChordSeconds;
        if (same_press) continue;
        press_at_ = played.at;
        if (midi_buffer_.size() < kMidiBufferSize) midi_buffer_.push_back(played.note);
    }
    input_.midi_notes.clear();
    for (MidiPortSeen& port : input_.midi_ports) ports_seen_.push_back(std::move(port));
    input_.midi_ports.clear();
    if (ports_traced_) trace_midi_ports();
    if (input_.moved) {
        mouse_x_ = input_.x;
        mouse_y_ = input_.y;
        clamp_to_limits();
    }
    if (input_.close_requested) throw ProgramClosed{};
}

void Devices::clamp_to_limits() {
    mouse_x_ = std::clamp(mouse_x_, limit_x_min_, limit_x_max_);
    mouse_y_ = std::clamp(mouse_y_, limit_y_min_, limit_y_max_);
}

void Devices::sleep(double seconds) {
    if (seconds > 0) host_.sleep(seconds);
    pump();
}

// --- mouse driver ---

int Devices::mouse_reset() {
    mouse_present_ = host_.has_mouse();
    // Mended: the shape was traced with no mouse driver there to take it.
    if (!mouse_present_) return 0;
    trace_.emit("pointer", {{"shape", "standard"}});
    show_count_ = -1;
    pressed_since_poll_ = 0;
    pointer_ = standard_arrow_overlay();
    int height = display_.mode() == DisplayMode::high16 ? 350 : 200;
    limit_x_min_ = 0;
    limit_x_max_ = 639;
    limit_y_min_ = 0;
    limit_y_max_ = height - 1;
    mouse_x_ = 320;
    mouse_y_ = height / 2;
    host_.warp_pointer(mouse_x_, mouse_y_);
    return -1;
}

void Devices::mouse_show() {
    if (mouse_present_ && show_count_ < 0) ++show_count_;
}

void Devices::mouse_hide() {
    if (mouse_present_) --show_count_;
}

MousePoll Devices::mouse_poll() {
    host_.rest(host_.poll_pass_seconds());
    pump();
    if (!mouse_present_) return {};
    unsigned buttons = (input_.held | pressed_since_poll_) & unsigned(kAllButtons);
    pressed_since_poll_ = 0;
    return {mouse_x_, mouse_y_, static_cast<int>(buttons)};
}

void Devices::mouse_move_to(int x, int y) {
    if (!mouse_present_) return;
    mouse_x_ = x;
    mouse_y_ = y;
    clamp_to_limits();
    host_.warp_pointer(mouse_x_, mouse_y_);
}

void Devices::mouse_set_shape(int hot_x, int hot_y, std::string_view masks) {
    if (!mouse_present_ || masks.size() < 64) return;
    auto word = [&](size_t i) {
        return static_cast<uint16_t>(static_cast<uint8_t>(masks[2 * i]) |
                                     static_cast<uint8_t>(masks[2 * i + 1]) << 8);
    };
    for (size_t row = 0; row < 16; ++row) {
        pointer_.screen_mask[row] = word(row);
        pointer_.pointer_mask[row] = word(16 + row);
    }
    pointer_.hot_x = hot_x;
    pointer_.hot_y = hot_y;
}

void Devices::mouse_limit(int x_min, int x_max, int y_min, int y_max) {
    if (!mouse_present_) return;
    limit_x_min_ = std::min(x_min, x_max);
    limit_x_max_ = std::max(x_min, x_max);
    limit_y_min_ = std::min(y_min, y_max);
    limit_y_max_ = std::max(y_min, y_max);
    clamp_to_limits();
}

void Devices::mouse_limit_to_cells(int top_row, int left_column, int bottom_row, int right_column) {
    // Cells are 8 units wide in 80-column modes and 16 in 40-column ones; the
    // driver's cell height is 8 (7 only with more than 43 rows, never here).
    int w = display_.text_columns() == 80 ? 8 : 16;
    int h = 8;
    auto low = [](int v) { return v & 0xFF; };
    mouse_limit((low(left_column) - 1) * w, (low(right_column) - 1) * w, (low(top_row) - 1) * h,
                (low(bottom_row) - 1) * h);
}

// --- speaker and timing ---

void Devices::play_tone(const Tone& tone) {
    if (tone.tone_hz < 37) return;
    unsigned divisor = 1190000u / tone.tone_hz;
    trace_.emit("tone", {{"hz", tone.tone_hz}, {"ticks", tone.tone_ticks}});
    host_.speaker_on(double(kTimerHz) / divisor);
    try {
        wait_ticks(tone.tone_ticks);
    } catch (...) {
        host_.speaker_off();
        throw;
    }
    host_.speaker_off();
}

uint32_t Devices::tick_counter() {
    double t = std::fmod(host_.start_time_of_day() + host_.seconds(), kSecondsPerDay);
    return static_cast<uint32_t>(std::floor(t / kTickSeconds));
}

// Kept: each tick waited for ends at the clock's next tick edge, the first
// included, so a wait (and a tone) of n ticks lasts between n - 1 and n tick
// periods: a 2-tick tone sounds for one to two ticks.
void Devices::wait_ticks(int n) {
    for (int i = 0; i < n; ++i) {
        uint32_t low = tick_counter() & 0xFF;
        while ((tick_counter() & 0xFF) == low) {
            double t = host_.start_time_of_day() + host_.seconds();
            double next = (std::floor(t / kTickSeconds) + 1) * kTickSeconds;
            sleep(std::max(next - t, 1e-4));
        }
    }
}

int32_t Devices::calibrate_delay_unit() {
    // Mended: the old program timed its pauses by a loop counted against one
    // clock tick, so they ran long or short with the computer's speed and load.
    // Line up with a tick edge and time one whole tick, as the counting loop
    // would; the pauses are then measured on the clock in counts of 1/1000 tick.
    wait_ticks(1);
    wait_ticks(1);
    return kCountsPerTick;
}

void Devices::pause_counts(double counts, int32_t delay_unit) {
    if (counts <= 0 || delay_unit <= 0) return;
    sleep(counts / delay_unit * kTickSeconds);
}

// --- keyboard ---

// Mended: the computer's Caps Lock is left as the player set it; the hosts
// read letters as if it were off, which is all the old program turned it off for.
void Devices::caps_lock_off() { caps_lock_off_ = true; }

void Devices::flush_keys() {
    pump();
    key_buffer_.clear();
    midi_buffer_.clear();
}

std::string Devices::read_key() {
    pump();
    if (key_buffer_.empty()) return {};
    std::string key = std::move(key_buffer_.front());
    key_buffer_.pop_front();
    return key;
}

// --- MIDI keyboard ---

void Devices::trace_midi_ports() {
    ports_traced_ = true;
    for (const MidiPortSeen& port : ports_seen_)
        trace_.emit("midi_input", {{"port", port.port}, {"state", port.found ? "found" : "lost"}});
    ports_seen_.clear();
}

std::optional<int> Devices::read_midi_note() {
    if (midi_buffer_.empty()) return std::nullopt;
    const int note = midi_buffer_.front();
    midi_buffer_.pop_front();
    return note;
}

// --- clock ---

double Devices::time_of_day() { return tick_counter() * kTickSeconds; }

int32_t Devices::clock_seconds() {
    // The clock's whole seconds since midnight: hh*3600 + mm*60 + ss of its
    // "hh:mm:ss", read straight from the time of day.
    double t = std::fmod(host_.start_time_of_day() + host_.seconds(), kSecondsPerDay);
    return static_cast<int32_t>(std::floor(t));
}

double Devices::next_clock_second() {
    const double now = host_.seconds();
    const double t = std::fmod(host_.start_time_of_day() + now, kSecondsPerDay);
    return now + (std::floor(t) + 1 - t);
}

}  // namespace vmf
