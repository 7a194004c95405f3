/*
 * Puts a report on disk so that its final name gets the whole new file or is left as it was. A
 * ReportFile is opened, written to and finished, in that order: bytes gather in memory, go to a
 * temporary file in blocks, and a rename comes last. A failure or stop signal on the way closes
 * and removes the temporary file. Encoding a picture as PNG happens in memory, apart from this.
 */
#include "app/report_file.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/shown_text.h"
#include "host/stop_signals.h"
#include "record/record_file.h"

namespace vmf {

namespace {

constexpr size_t kBlockBytes = size_t(1) << 16;

// The mode a file made with open(..., 0666) would get.
mode_t plain_file_mode() {
#ifdef __EMSCRIPTEN__
    // The web edition's file system applies no umask, and the umask it
    // reports (0777 until set) would leave the report unreadable to the page.
    return 0666;
#else
    // The umask can only be read by setting it, so it is put back at once. A umask of 022 gives
    // 0666 & ~022 = 0644, where mkstemp alone leaves 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
#endif
}

std::string stopped_text() {
    return "stopped by signal " + std::to_string(stop_signal()) + " (" +
           std::string(strsignal(stop_signal())) + ") before the report was complete";
}

}  // namespace

ReportFile::ReportFile(std::string path) : path_(std::move(path)) {}

ReportFile::~ReportFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

// The reason arrives as finished text, so the calls here cannot spoil the errno behind it. With
// fd_ at -1, later write and finish calls return false and leave the first error alone.
bool ReportFile::failed(const std::string& why, std::string& error) {
    error = "cannot write " + shown(path_) + ": " + why;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    return false;
}

// Mended: the table was written to one fixed temporary name, opened with
// truncation, so two reports at once mixed their rows; a failed or stopped
// report left it behind, and a lost errno read "Success".
bool ReportFile::open(std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path_, ec)) return failed("it is a folder", error);
    fs::path name(path_);
    // The same folder keeps the rename within one file system: "out/a.csv" gives
    // "out/.a.csv.partial-XXXXXX".
    std::string pattern =
        (name.parent_path() / ("." + name.filename().string() + ".partial-XXXXXX")).string();
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) return failed(write_failure(errno), error);
    temporary_ = pattern;
    ::fchmod(fd_, plain_file_mode());
    if (stop_signal() != 0) return failed(stopped_text(), error);
    return true;
}

bool ReportFile::write(std::string_view bytes, std::string& error) {
    if (fd_ < 0) return false;
    pending_.append(bytes);
    // Below 65536 gathered bytes nothing reaches the disk, so a full disk may show only in a later
    // write or in finish.
    return pending_.size() < kBlockBytes || flush(error);
}

bool ReportFile::flush(std::string& error) {
    std::string_view rest = pending_;
    while (!rest.empty()) {
        if (stop_signal() != 0) return failed(stopped_text(), error);
        const ssize_t written = ::write(fd_, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        // A short write just loops with the rest; a write of 0 sets no errno, so it counts as a
        // full disk.
        if (written <= 0) return failed(write_failure(written < 0 ? errno : ENOSPC), error);
        rest.remove_prefix(size_t(written));
    }
    pending_.clear();
    return true;
}

bool ReportFile::finish(std::string& error) {
    if (fd_ < 0 || !flush(error)) return false;
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        return failed(write_failure(errno), error);
    const int closed = ::close(fd_);
    // Reset before the result is checked, or failed() would close the descriptor twice.
    fd_ = -1;
    if (closed != 0) return failed(write_failure(errno), error);
    if (stop_signal() != 0) return failed(stopped_text(), error);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0)
        return failed(std::strerror(errno), error);
    temporary_.clear();
    return true;
}

std::vector<uint8_t> png_bytes(const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = png_uint_32(picture.palette.size());
    std::vector<uint8_t> colours;
    for (const auto& c : picture.palette) colours.insert(colours.end(), c.begin(), c.end());
    png_alloc_size_t size = 0;
    // This first call only measures; the second fills the buffer and sets size to the bytes used.
    if (!png_image_write_get_memory_size(image, size, 0, picture.pixels.data(), 0, colours.data()))
        return {};
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels.data(), 0,
                                   colours.data()))
        return {};
    bytes.resize(size);
    return bytes;
}

}  // namespace vmf
