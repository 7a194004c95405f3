#include "record/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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

RecordReading read_record(std::istream& in, const std::function<void(const KeptAnswer&)>& each) {
    RecordReading reading;
    std::string line;
    KeptAnswer answer;
    int64_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (parse_answer_line(line, answer)) {
            ++reading.answers;
            each(answer);
        } else {
            if (reading.skipped == 0) reading.first_skipped = number;
            ++reading.skipped;
        }
    }
    return reading;
}

}  // namespace vmf
