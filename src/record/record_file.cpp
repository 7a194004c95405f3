#include "record/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace vmf {

std::string player_record_path(const std::string& player) {
    std::string state;
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/') {
        state = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] == '\0') return {};
        state = std::string(home) + "/.local/state";
    }
    return state + "/flashcards/" + player + ".jsonl";
}

bool make_record_folder(const std::string& path, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) return true;
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        std::error_code exists;
        if (std::filesystem::is_directory(made, exists)) continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + made.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    return true;
}

RecordWriter::~RecordWriter() { close(); }

bool RecordWriter::open(const std::string& path, std::string& error) {
    close();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": it is a folder";
        return false;
    }
    fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    char last = '\n';
    if (::fstat(fd_, &st) == 0 && st.st_size > 0 && ::pread(fd_, &last, 1, st.st_size - 1) == 1 &&
        last != '\n') {
        if (!append("\n", error)) return false;
    }
    return true;
}

bool RecordWriter::append(const std::string& line, std::string& error) {
    if (fd_ < 0) return false;
    ssize_t written = 0;
    do {
        written = ::write(fd_, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written != ssize_t(line.size())) {
        error = written < 0 ? std::strerror(errno) : "the disk took only part of a line";
        return false;
    }
    return true;
}

void RecordWriter::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string RecordReading::warning(const std::string& path) const {
    if (skipped == 0) return {};
    if (skipped == 1)
        return path + ": line " + std::to_string(first_skipped) +
               " is not an answer (perhaps cut short by a crash) and was skipped";
    return path + ": " + std::to_string(skipped) +
           " lines are not answers and were skipped (the first is line " +
           std::to_string(first_skipped) + ")";
}

namespace {

// The record is read in blocks of whole lines.
constexpr size_t kBlockBytes = size_t(1) << 20;

// Reads the lines of text, the first of them being line number `first_line`.
RecordReading read_lines(std::string_view text, int64_t first_line, const AnswerSink& each,
                         const EventSink& each_event) {
    RecordReading reading;
    KeptAnswer answer;
    std::string event;
    int64_t number = first_line;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.find_first_not_of(" \t\r") != std::string_view::npos) {
            const RecordLine kind = read_record_line(line, answer, &event);
            if (kind == RecordLine::answer) {
                ++reading.answers;
                each(answer);
            } else if (kind == RecordLine::event) {
                ++reading.events;
                if (each_event) each_event(event, answer);
            } else {
                if (reading.skipped == 0) reading.first_skipped = number;
                ++reading.skipped;
            }
        }
        ++number;
    }
    return reading;
}

void add_reading(RecordReading& total, const RecordReading& part) {
    if (part.skipped > 0 && (total.skipped == 0 || part.first_skipped < total.first_skipped))
        total.first_skipped = part.first_skipped;
    total.skipped += part.skipped;
    total.answers += part.answers;
    total.events += part.events;
}

int64_t lines_in(std::string_view text) { return std::count(text.begin(), text.end(), '\n'); }

// Hands the record to `block` in pieces of whole lines (the last piece may
// lack its newline), with the number of the first line of each.
template <typename Block>
void for_each_block(std::istream& in, Block block) {
    std::string buffer;
    std::string carried;
    int64_t first_line = 1;
    buffer.resize(kBlockBytes);
    for (;;) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const size_t got = size_t(in.gcount());
        if (got == 0) break;
        carried.append(buffer.data(), got);
        const size_t last_newline = carried.rfind('\n');
        if (last_newline == std::string::npos) continue;
        const std::string_view lines(carried.data(), last_newline + 1);
        block(lines, first_line);
        first_line += lines_in(lines);
        carried.erase(0, last_newline + 1);
    }
    if (!carried.empty()) block(std::string_view(carried), first_line);
}

}  // namespace

RecordReading read_record(std::istream& in, const AnswerSink& each, const EventSink& each_event) {
    RecordReading reading;
    for_each_block(in, [&](std::string_view lines, int64_t first_line) {
        add_reading(reading, read_lines(lines, first_line, each, each_event));
    });
    return reading;
}

RecordReading read_record_in_parallel(std::istream& in, const std::vector<AnswerSink>& sinks,
                                      const std::vector<EventSink>& event_sinks) {
    RecordReading reading;
    const size_t parts = std::max<size_t>(1, sinks.size());
    std::vector<RecordReading> readings(parts);
    for_each_block(in, [&](std::string_view lines, int64_t first_line) {
        // Cut the block into as many pieces of whole lines as there are sinks.
        std::vector<std::thread> threads;
        std::string_view rest = lines;
        for (size_t i = 0; i < parts && !rest.empty(); ++i) {
            size_t cut = i + 1 == parts ? rest.size() : std::min(rest.size(), lines.size() / parts);
            if (cut < rest.size()) {
                const size_t newline = rest.find('\n', cut);
                cut = newline == std::string_view::npos ? rest.size() : newline + 1;
            }
            const std::string_view piece = rest.substr(0, cut);
            threads.emplace_back([&, i, piece, first_line] {
                const EventSink no_events;
                add_reading(readings[i],
                            read_lines(piece, first_line, sinks[i],
                                       i < event_sinks.size() ? event_sinks[i] : no_events));
            });
            first_line += lines_in(piece);
            rest.remove_prefix(cut);
        }
        for (auto& t : threads) t.join();
    });
    for (const RecordReading& r : readings) add_reading(reading, r);
    return reading;
}

}  // namespace vmf
