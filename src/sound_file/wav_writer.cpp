#include "sound_file/wav_writer.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vmf {

WavWriter::~WavWriter() { finish(); }

// Mended: the header used to be written only at the end, so a killed run left
// a file that claimed no sound at all, and runs past 4 GiB were cut short.
bool WavWriter::open(const std::string& path, int sample_rate) {
    finish();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    SF_INFO info{};
    info.samplerate = sample_rate;
    info.channels = 1;
    info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    file_ = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (!file_) {
        ::close(fd);
        errno = EIO;
        return false;
    }
    sf_command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    sf_command(file_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    block_.clear();
    block_.reserve(kBlock);
    samples_ = 0;
    failed_ = false;
    return true;
}

void WavWriter::write(std::span<const int16_t> samples) {
    if (!file_) return;
    while (!samples.empty()) {
        size_t n = std::min(samples.size(), kBlock - block_.size());
        block_.insert(block_.end(), samples.begin(), samples.begin() + n);
        samples = samples.subspan(n);
        if (block_.size() == kBlock) write_block();
    }
}

void WavWriter::write_block() {
    if (block_.empty()) return;
    if (!failed_) {
        auto count = static_cast<sf_count_t>(block_.size());
        if (sf_write_short(file_, block_.data(), count) != count) failed_ = true;
    }
    samples_ += block_.size();
    block_.clear();
}

bool WavWriter::finish() {
    if (!file_) return !failed_;
    write_block();
    if (sf_error(file_) != SF_ERR_NO_ERROR) failed_ = true;
    if (sf_close(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace vmf
