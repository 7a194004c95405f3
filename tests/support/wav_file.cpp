/*
 * Loads a WAV or RF64 file whole and walks its chunks up to the data chunk, keeping the sizes the
 * headers claim apart from the samples really present. A file under 12 bytes sets only file_size,
 * and a chunk not found leaves its has_ flag false.
 */
#include "support/wav_file.h"

#include <fstream>
#include <iterator>

namespace vmf::test {

WavFile read_wav_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    WavFile w;
    w.file_size = b.size();
    if (b.size() < 12) return w;
    // Little-endian: the bytes 44 AC give 0xAC44, which is 44100.
    auto u16 = [&](size_t i) { return uint16_t(b[i] | b[i + 1] << 8); };
    auto u32 = [&](size_t i) { return uint32_t(u16(i) | uint32_t(u16(i + 2)) << 16); };
    auto u64 = [&](size_t i) { return uint64_t(u32(i)) | uint64_t(u32(i + 4)) << 32; };
    auto id = [&](size_t i) { return std::string(b.begin() + i, b.begin() + i + 4); };
    w.riff = id(0);
    w.riff_size = u32(4);
    w.wave = id(8);
    uint64_t rf64_data = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string chunk = id(at);
        uint64_t size = u32(at + 4);
        size_t body = at + 8;
        if (chunk == "ds64" && body + 24 <= b.size()) rf64_data = u64(body + 8);
        if (chunk == "fmt " && body + 16 <= b.size()) {
            w.has_fmt = true;
            w.format_tag = w.format = u16(body);
            w.channels = u16(body + 2);
            w.rate = u32(body + 4);
            w.byte_rate = u32(body + 8);
            w.block_align = u16(body + 12);
            w.bits = u16(body + 14);
            // WAVE_FORMAT_EXTENSIBLE: the real format opens the sub-format GUID.
            if (w.format == 0xFFFE && size >= 40 && body + 26 <= b.size())
                w.format = u16(body + 24);
        }
        if (chunk == "data") {
            w.has_data = true;
            // RF64 fills the 32-bit size with ones and keeps the real one in ds64, which comes
            // earlier.
            w.data_size = size == 0xFFFFFFFFu && w.riff == "RF64" ? rf64_data : size;
            w.data_offset = body;
            // Reads to the end of the file whatever size was claimed, so tests can compare the
            // two.
            for (size_t i = body; i + 1 < b.size(); i += 2) w.samples.push_back(int16_t(u16(i)));
            break;
        }
        // Chunks are padded to even length: a body at 20 of size 5 puts the next header at 26.
        at = body + size + (size & 1);
    }
    return w;
}

}  // namespace vmf::test
