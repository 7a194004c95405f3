#include "sound_file/wav_writer.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vmf {

namespace {

// A libsndfile writer on an open descriptor (closed with the file), its
// header kept up to date after every write.
SNDFILE* open_writer(int fd, int sample_rate, int container) {
    SF_INFO info{};
    info.samplerate = sample_rate;
    info.channels = 1;
    info.format = container | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    return file;
}

}  // namespace

WavWriter::~WavWriter() { finish(); }

// Mended: the header used to be written only at the end, so a killed run left
// a file that claimed no sound at all, and runs past 4 GiB were cut short.
// Mended: the file was RF64 with libsndfile's downgrade to WAV, which leaves a
// WAVE_FORMAT_EXTENSIBLE header (and a JUNK chunk) that many readers refuse;
// it is plain WAV now, and RF64 only once it needs to be.
bool WavWriter::open(const std::string& path, int sample_rate) {
    finish();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    file_ = open_writer(fd, sample_rate, SF_FORMAT_WAV);
    if (!file_) {
        errno = EIO;
        return false;
    }
    path_ = path;
    sample_rate_ = sample_rate;
    rf64_ = false;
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
    if (!failed_ && !rf64_ && 2 * (samples_ + block_.size()) > plain_limit_ && !become_rf64())
        failed_ = true;
    if (!failed_) {
        auto count = static_cast<sf_count_t>(block_.size());
        if (sf_write_short(file_, block_.data(), count) != count) failed_ = true;
    }
    samples_ += block_.size();
    block_.clear();
}

// The sound so far is copied into an RF64 file beside the WAV, which then takes
// its place, so the file on the disk is whole at every moment. At most once a
// run, after some 13 hours of sound.
bool WavWriter::become_rf64() {
    if (sf_close(file_) != 0) {
        file_ = nullptr;
        return false;
    }
    file_ = nullptr;
    std::string temporary = path_ + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat wav {};
    if (::stat(path_.c_str(), &wav) == 0) ::fchmod(fd, wav.st_mode & 07777);
    SNDFILE* rf64 = open_writer(fd, sample_rate_, SF_FORMAT_RF64);
    SF_INFO info{};
    SNDFILE* wav_file = rf64 ? sf_open(path_.c_str(), SFM_READ, &info) : nullptr;
    bool copied = wav_file != nullptr;
    std::vector<int16_t> buffer(kBlock);
    while (copied) {
        sf_count_t n = sf_read_short(wav_file, buffer.data(), sf_count_t(buffer.size()));
        if (n <= 0) break;
        copied = sf_write_short(rf64, buffer.data(), n) == n;
    }
    copied = copied && sf_error(wav_file) == SF_ERR_NO_ERROR && sf_error(rf64) == SF_ERR_NO_ERROR;
    if (wav_file) sf_close(wav_file);
    if (copied && ::rename(temporary.c_str(), path_.c_str()) == 0) {
        file_ = rf64;
        rf64_ = true;
        return true;
    }
    if (rf64) sf_close(rf64);
    ::unlink(temporary.c_str());
    return false;
}

bool WavWriter::finish() {
    if (!file_) return !failed_;
    write_block();
    if (!file_) return false;
    if (sf_error(file_) != SF_ERR_NO_ERROR) failed_ = true;
    if (sf_close(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace vmf
