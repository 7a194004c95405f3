// The speaker's sound: a square wave at the exact frequency the timer gives,
// at a moderate volume, faded in and out over a few milliseconds so tones
// start and stop without clicks. Shared by the window's audio callback and
// the headless WAV output, so both sound the same.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vmf {

class SquareWave {
public:
    explicit SquareWave(int sample_rate);

    // Sound a tone at hz from the next sample on (a running tone changes pitch
    // without a break); stop() fades out.
    void start(double hz);
    void stop();
    void render(int16_t* out, size_t count);
    bool silent() const { return level_ == 0 && !on_; }
    int sample_rate() const { return sample_rate_; }

    static constexpr int16_t kAmplitude = 8000;  // about a quarter of full scale
    static constexpr double kRampSeconds = 0.004;

private:
    int sample_rate_;
    int ramp_samples_;
    bool on_ = false;
    double step_ = 0;   // cycles per sample
    double phase_ = 0;  // cycles, 0 to 1
    int level_ = 0;     // 0 (silent) to ramp_samples_ (full)
};

}  // namespace vmf
