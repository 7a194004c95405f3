// The window's speaker: SDL's sound device playing the square wave. The device
// is opened at the first tone and closed after a second of silence, so a
// silent program runs no audio thread; without a sound device the program runs
// silent, with the same timing.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "host/square_wave.h"

namespace vmf {

class SdlSpeaker {
public:
    using Clock = std::chrono::steady_clock;

    SdlSpeaker() = default;
    ~SdlSpeaker() { close(); }
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    // A square wave at hz until off().
    void on(double hz);
    void off();
    // Closes the device once it has been silent long enough; called on every
    // pass of the host.
    void close_if_silent(Clock::time_point now) {
        if (close_at_ && now >= *close_at_) close();
    }
    // When the last tone ended (the next may follow at once: a held button's beeps).
    Clock::time_point tone_ended() const { return tone_ended_; }
    // Closes the device now (before SDL itself is shut down).
    void close();

private:
    void open();
    void schedule(double hz);
    static void fill(void* self, Uint8* stream, int length);
    void render(int16_t* out, size_t count);

    SDL_AudioDeviceID device_ = 0;
    bool failed_ = false;
    Clock::time_point tone_ended_{};
    std::optional<Clock::time_point> close_at_;
    std::unique_ptr<SquareWave> synth_;
    struct Switch {
        int64_t at;  // the sample it takes effect at
        double hz;   // 0: off
    };
    std::deque<Switch> switches_;  // the audio thread's, under the device's lock
    int64_t rendered_ = 0;         // samples rendered since the device opened
    Clock::time_point anchor_{};
    int64_t anchor_sample_ = 0;
};

}  // namespace vmf
