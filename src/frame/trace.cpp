#include "frame/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vmf {

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    failed_ = false;
    whole_ = 0;
    return fd_ >= 0;
}

void Trace::emit(const char* event, nlohmann::ordered_json fields) {
    if (fd_ < 0 || failed_) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["t"] = clock_ ? clock_() : 0.0;
    line["event"] = event;
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) line[key] = value;
    }
    std::string text = line.dump();
    text += '\n';
    write_line(text);
}

// Mended: events used to wait in a stdio buffer until the program ended, so
// a killed or hung-up run left nothing, or half a line, behind.
void Trace::write_line(const std::string& text) {
    ssize_t written;
    do {
        written = ::write(fd_, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(text.size())) {
        whole_ += written;
        return;
    }
    // A full disk took part of the line: the file ends on the last whole one,
    // and nothing more is written.
    failed_ = true;
    if (written > 0 && ::ftruncate(fd_, whole_) != 0) {
        // Nothing more can be done; the run already reports the trace as lost.
    }
}

bool Trace::close() {
    if (fd_ < 0) return !failed_;
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    return !failed_;
}

}  // namespace vmf
