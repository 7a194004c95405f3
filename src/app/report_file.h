// A report file written under a temporary name of its own beside the final
// one and put in place whole: two reports to one file at once leave one
// whole report, and a failure or a stop signal leaves nothing behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/picture.h"

namespace vmf {

class ReportFile {
public:
    explicit ReportFile(std::string path);
    // Removes the temporary file unless it was put in place.
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Makes the temporary file; false with a one-line reason.
    bool open(std::string& error);
    // Adds bytes; they reach the disk in blocks. False with the reason once
    // a write failed or a stop signal came.
    bool write(std::string_view bytes, std::string& error);
    // Writes what is left and puts the file under its final name.
    bool finish(std::string& error);

private:
    bool flush(std::string& error);
    bool failed(const std::string& why, std::string& error);

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    std::string pending_;
};

// The picture as a PNG file's bytes (indexed colour, its own palette); empty
// when libpng fails.
std::vector<uint8_t> png_bytes(const Picture& picture);

}  // namespace vmf
