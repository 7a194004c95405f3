/*
 * Writes a header with a data length of zero first, then the samples as they come, and at the end
 * goes back to the start to write the header again with the real count. A failed write sets a flag
 * that lasts until the next successful open(), so finish() is where the caller learns of it. The
 * destructor also finishes the file, but drops the result.
 */
#include "host/wav_writer.h"

#include <algorithm>
#include <array>

namespace vmf {

namespace {

constexpr uint32_t kHeaderBytes = 44;
// A RIFF file's lengths are 32-bit; past that the header says "as long as it can".
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;

void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    put16(p, static_cast<uint16_t>(v));
    put16(p + 2, static_cast<uint16_t>(v >> 16));
}

std::array<uint8_t, kHeaderBytes> header(int sample_rate, uint64_t samples) {
    // 1000 samples make 2000 data bytes and a RIFF length of 2036, which leaves out the file's
    // first 8 bytes. The cap keeps that length within 32 bits.
    uint64_t data = std::min<uint64_t>(samples * 2, kMaxDataBytes);
    std::array<uint8_t, kHeaderBytes> h{};
    auto* p = h.data();
    std::copy_n("RIFF", 4, p);
    put32(p + 4, static_cast<uint32_t>(data + kHeaderBytes - 8));
    std::copy_n("WAVE", 4, p + 8);
    std::copy_n("fmt ", 4, p + 12);
    put32(p + 16, 16);  // the format chunk's length
    put16(p + 20, 1);   // PCM
    put16(p + 22, 1);   // mono
    put32(p + 24, static_cast<uint32_t>(sample_rate));
    put32(p + 28, static_cast<uint32_t>(sample_rate * 2));  // bytes per second
    put16(p + 32, 2);                                       // bytes per sample frame
    put16(p + 34, 16);                                      // bits per sample
    std::copy_n("data", 4, p + 36);
    put32(p + 40, static_cast<uint32_t>(data));
    return h;
}

}  // namespace

WavWriter::~WavWriter() { finish(); }

bool WavWriter::open(const std::string& path, int sample_rate) {
    finish();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    samples_ = 0;
    failed_ = false;
    sample_rate_ = sample_rate;
    auto h = header(sample_rate, 0);
    if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) failed_ = true;
    return true;
}

void WavWriter::write(std::span<const int16_t> samples) {
    if (!file_ || samples.empty()) return;
    // Little-endian on the file whatever the machine.
    uint8_t buffer[4096];
    size_t i = 0;
    while (i < samples.size()) {
        // At most 2048 samples a round: 5000 go out as 2048, 2048 and 904.
        size_t n = std::min(samples.size() - i, sizeof buffer / 2);
        for (size_t k = 0; k < n; ++k) put16(buffer + 2 * k, static_cast<uint16_t>(samples[i + k]));
        if (std::fwrite(buffer, 2, n, file_) != n) failed_ = true;
        i += n;
    }
    samples_ += samples.size();
}

bool WavWriter::finish() {
    if (!file_) return !failed_;
    auto h = header(sample_rate_, samples_);
    if (std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(h.data(), 1, h.size(), file_) != h.size())
        failed_ = true;
    // Buffered bytes may be written out only now, so closing can be the first step to fail.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace vmf
