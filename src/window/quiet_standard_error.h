// Mended: SDL's and the sound libraries' own lines reached standard error.
// Keeps what libraries print while they start (the sound and window systems'
// own complaints about a missing device or runtime folder) off standard error,
// whose one line, if something fails, is the program's own.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace vmf {

class QuietStandardError {
public:
    QuietStandardError() : saved_(dup(STDERR_FILENO)) {
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

}  // namespace vmf
