// A 16-bit mono WAV file written as the sound is made: samples go straight to
// the file, and the header's lengths are filled in when it is finished.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace vmf {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False (with errno set) when the file cannot be created.
    bool open(const std::string& path, int sample_rate);
    bool is_open() const { return file_ != nullptr; }
    void write(std::span<const int16_t> samples);
    // Completes the header and closes; false when anything failed to reach the file.
    bool finish();
    uint64_t samples_written() const { return samples_; }

private:
    std::FILE* file_ = nullptr;
    uint64_t samples_ = 0;
    bool failed_ = false;
    int sample_rate_ = 0;
};

}  // namespace vmf
