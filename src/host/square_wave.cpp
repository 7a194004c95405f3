#include "host/square_wave.h"

#include <algorithm>
#include <cmath>

namespace vmf {

namespace {

// The integral of a square wave (+1 in the first half cycle, -1 in the second)
// from the start of a cycle to phase f: a triangle that is 0 at whole cycles.
double square_integral(double f) { return f < 0.5 ? f : 1.0 - f; }

}  // namespace

SquareWave::SquareWave(int sample_rate)
    : sample_rate_(sample_rate),
      ramp_samples_(std::max(1, static_cast<int>(std::lround(sample_rate * kRampSeconds)))) {}

void SquareWave::start(double hz) {
    if (!(hz > 0)) {
        stop();
        return;
    }
    if (level_ == 0) phase_ = 0;  // a fresh tone starts at the beginning of a cycle
    step_ = hz / sample_rate_;
    on_ = true;
}

void SquareWave::stop() { on_ = false; }

void SquareWave::render(int16_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (on_ && level_ < ramp_samples_) ++level_;
        if (!on_ && level_ > 0) --level_;
        if (level_ == 0) {
            out[i] = 0;
            continue;
        }
        // Each sample is the wave's average over the sample's span, which
        // softens the edges and silences tones above half the sample rate.
        double from = phase_;
        double to = phase_ + step_;
        double whole = std::floor(to);
        double average = (square_integral(to - whole) - square_integral(from)) / step_;
        phase_ = to - whole;
        double value = average * kAmplitude * level_ / ramp_samples_;
        out[i] = static_cast<int16_t>(std::lround(value));
    }
}

}  // namespace vmf
