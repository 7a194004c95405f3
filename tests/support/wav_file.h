// A WAV (or RF64) file read chunk by chunk, as a player would: the header's
// claims and the samples that follow the data chunk's header on the disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vmf::test {

struct WavFile {
    std::string riff, wave;  // "RIFF" or "RF64", "WAVE"
    uint32_t riff_size = 0;  // what the RIFF header claims
    bool has_fmt = false, has_data = false;
    uint16_t format_tag = 0;  // as written: 1 PCM, 0xFFFE WAVE_FORMAT_EXTENSIBLE
    uint16_t format = 0;      // 1 PCM (also for WAVE_FORMAT_EXTENSIBLE with PCM inside)
    uint16_t channels = 0, block_align = 0, bits = 0;
    uint32_t rate = 0, byte_rate = 0;
    uint64_t data_size = 0;        // what the data chunk's header claims
    uint64_t data_offset = 0;      // where the samples start in the file
    std::vector<int16_t> samples;  // every whole sample after data_offset
    uint64_t file_size = 0;
};

WavFile read_wav_file(const std::string& path);

}  // namespace vmf::test
