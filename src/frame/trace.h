// The JSON Lines trace of what the program did, for tests and tools outside it.
// Each line is an object with "t" (program time in seconds) and "event".
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace vmf {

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
    bool enabled() const { return file_ != nullptr; }
    // Writes one event; fields is an object (or null for none).
    void emit(const char* event, nlohmann::ordered_json fields = nullptr);
    // Hands what is written so far to the file (so a reader sees every line).
    void flush();
    // Flushes and closes; false when anything failed to reach the file.
    bool close();

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    Clock clock_;
};

}  // namespace vmf
