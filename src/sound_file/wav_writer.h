// A 16-bit mono WAV file written as the sound is made, through libsndfile.
// The header is brought up to date every time a block of samples reaches the
// file (several times a second of sound), so a file cut short by a kill stays
// playable up to its last block. Under 4 GiB it is the plain PCM WAV every
// reader opens (format tag 1, the 44-byte header); once the sound outgrows
// that header the file becomes RF64.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace vmf {

class WavWriter {
public:
    // Samples held before they go to the file together with a new header:
    // well under a second of sound.
    static constexpr size_t kBlock = 8192;

    // The most bytes of sound a plain WAV holds, a whole number of samples:
    // the RIFF size (36 + the data's) is 32-bit.
    static constexpr uint64_t kPlainWavLimit = 0xFFFFFFFFu - 36 - 1;

    // plain_limit: where the file becomes RF64 (smaller only in tests).
    explicit WavWriter(uint64_t plain_limit = kPlainWavLimit) : plain_limit_(plain_limit) {}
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
    void write_block();
    bool become_rf64();

    uint64_t plain_limit_;
    std::string path_;
    int sample_rate_ = 0;
    bool rf64_ = false;
    SNDFILE* file_ = nullptr;
    std::vector<int16_t> block_;
    uint64_t samples_ = 0;
    bool failed_ = false;
};

}  // namespace vmf
