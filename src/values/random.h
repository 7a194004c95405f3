// The program's one random generator: uniform reals in [0, 1).
#pragma once

#include <cstdint>
#include <random>

namespace vmf {

class Random {
public:
    explicit Random(uint64_t seed = 0) : engine_(seed) {}
    void seed(uint64_t seed) { engine_.seed(seed); }
    // A uniform real in [0, 1).
    double next() { return double(engine_() >> 11) * 0x1.0p-53; }
    // floor(random * k): 0 to k - 1.
    int below(int k) { return static_cast<int>(next() * k); }

private:
    std::mt19937_64 engine_;
};

}  // namespace vmf
