// The web edition's stand-in for the WAV writer: a page has no files to write
// sound into (its scripted runs take no --audio-out), so opening one fails.
#include <cerrno>

#include "sound_file/wav_writer.h"

namespace vmf {

WavWriter::~WavWriter() = default;

bool WavWriter::open(const std::string&, int) {
    errno = ENOTSUP;
    return false;
}

void WavWriter::write(std::span<const int16_t>) {}

bool WavWriter::finish() { return !failed_; }

void WavWriter::write_block() {}

}  // namespace vmf
