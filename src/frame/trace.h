// The JSON Lines trace of what the program did, for tests and tools outside it.
// Each line is an object with "t" (program time in seconds) and "event".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace vmf {

// Each event reaches the file as one whole line with one write, at once: a
// reader can follow a running program, and a kill loses at most the event
// being written, never leaving half a line.
class Trace {
public:
    using Clock = std::function<double()>;

    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Starts writing to a file; false (with errno set) when it cannot be opened.
    bool open(const std::string& path);
    void set_clock(Clock clock) { clock_ = std::move(clock); }
    bool enabled() const { return fd_ >= 0; }
    // Writes one event; fields is an object (or null for none).
    void emit(const char* event, nlohmann::ordered_json fields = nullptr);
    // Closes; false when anything failed to reach the file.
    bool close();

private:
    void write_line(const std::string& text);

    int fd_ = -1;
    bool failed_ = false;
    int64_t whole_ = 0;  // bytes of whole lines on the file
    Clock clock_;
};

}  // namespace vmf
