/*
 * Finds the place of a player's record, opens it, appends lines to it and reads them back.
 * player_record_place turns the environment into a RecordPlace, which open_record opens for both
 * RecordWriter and read_record_file, walking the guarded part of the path folder by folder. For
 * reading, the descriptor is wrapped in a FileInput and handed as a stream to the caller's
 * function. read_record and read_record_in_parallel cut such a stream into blocks of whole lines,
 * sort each line with read_record_line and pass answers and events to the sinks. Their counts are
 * merged by add_reading.
 */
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
#include <utility>

#include "host/shown_text.h"
#include "host/stop_signals.h"

namespace vmf {

namespace {

// An unset variable (null) and an empty one both give false, so callers need no separate test.
bool absolute(const char* path) { return path && path[0] == '/'; }

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        // The swap leaves the old descriptor in the temporary, whose destructor closes it. In `dir
        // = Descriptor(next)` the parent folder is thus closed once the child is held.
        std::swap(fd, other.fd);
        return *this;
    }
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Leaves -1 behind, so the destructor closes nothing and the caller owns the descriptor.
    int release() { return std::exchange(fd, -1); }
};

// Why opening name (in dir, not following a link when `guarded`) failed:
// a socket, say, is no file rather than "no such device".
std::string why_not_opened(int dir, const std::string& name, bool guarded, int code) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, guarded ? AT_SYMLINK_NOFOLLOW : 0) == 0) {
        // Can hold only when guarded: without AT_SYMLINK_NOFOLLOW, fstatat looks at what the link
        // points to.
        if (S_ISLNK(st.st_mode))
            return "it is a symbolic link, which the player's own record does not follow";
        const bool folder = S_ISDIR(st.st_mode);
        // A folder is named as the reason only when being a folder was the trouble (EISDIR). One
        // that failed for want of permission, say, keeps the system's own message.
        if ((!folder && !S_ISREG(st.st_mode)) || (folder && code == EISDIR))
            return not_a_file(st.st_mode);
    }
    return std::strerror(code);
}

// Opens the state folder and, below it, each folder of `below` without
// following a symbolic link, making missing ones (mode 0700) when `make`.
int open_guarded_folder(const std::string& state, const std::string& below, bool make,
                        std::string& error, bool* missing) {
    if (make && !make_private_folder(state, error)) return -1;
    // No O_NOFOLLOW here: the state folder itself may be reached through a link, and the rule
    // against links starts below it.
    Descriptor dir(::open(state.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        if (errno == ENOENT && missing) *missing = true;
        error = shown(state) + ": " + std::strerror(errno);
        return -1;
    }
    std::string walked = state;
    if (walked.size() > 1 && walked.back() == '/') walked.pop_back();
    size_t from = 0;
    while (from < below.size()) {
        const size_t slash = below.find('/', from);
        // What follows the last '/' is the file's name and is left to the caller: of
        // "flashcards/PLAYER.jsonl" only "flashcards" is opened here.
        if (slash == std::string::npos) break;
        const std::string name = below.substr(from, slash - from);
        from = slash + 1;
        if (name.empty()) continue;
        walked += "/" + name;
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        // Opened relative to the folder already held, not by the whole path, so renaming a folder
        // higher up during the walk cannot lead it elsewhere.
        int next = ::openat(dir.fd, name.c_str(), flags);
        if (next < 0 && errno == ENOENT && make) {
            // EEXIST is no failure: another process may have made the folder since the openat
            // above. The second openat still refuses the name if it is a link or not a folder.
            if (::mkdirat(dir.fd, name.c_str(), 0700) != 0 && errno != EEXIST) {
                error = "cannot make the folder " + shown(walked) + ": " + std::strerror(errno);
                return -1;
            }
            next = ::openat(dir.fd, name.c_str(), flags);
        }
        if (next < 0) {
            if (errno == ENOENT && missing) *missing = true;
            error = shown(walked) + ": " + why_not_opened(dir.fd, name, true, errno);
            return -1;
        }
        dir = Descriptor(next);
    }
    return dir.release();
}

}  // namespace

// Mended: a relative HOME used to put the record below the current folder;
// like a relative XDG_STATE_HOME it is ignored, as the XDG rules say.
RecordPlace player_record_place(const std::string& player, std::string& why) {
    RecordPlace place;
    std::string state;
    // The name goes into the path as it is, so a '/' in it would add folders; hence the caller
    // must have checked it.
    std::string below = "flashcards/" + player + ".jsonl";
    const char* xdg = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (absolute(xdg)) {
        state = xdg;
    } else if (absolute(home)) {
        state = home;
        // With HOME the guarded part starts right after the home folder, so ".local" and "state"
        // may not be links either.
        below = ".local/state/" + below;
    } else {
        why = home && home[0] ? "HOME is not an absolute path (" + shown_quoted(home) +
                                    ") and no XDG_STATE_HOME says where the answers are kept"
                              : "no HOME or XDG_STATE_HOME says where the answers are kept";
        return place;
    }
    while (state.size() > 1 && state.back() == '/') state.pop_back();
    // Ends the state part in exactly one '/', also when it is the root. HOME "/home/u/" loses its
    // slash and gets it back, so guarded_from is 8 and the guarded part starts at ".local".
    if (state != "/") state += '/';
    place.path = state + below;
    place.guarded_from = state.size();
    return place;
}

// Grows the path a part at a time: "/a/b" tries "/", "/a" and "/a/b". Folders already there keep
// their mode, and an empty name, meaning the current folder, needs no work.
bool make_private_folder(const std::string& folder, std::string& error) {
    if (folder.empty()) return true;
    std::filesystem::path made;
    for (const auto& part : std::filesystem::path(folder)) {
        made /= part;
        std::error_code exists;
        if (std::filesystem::is_directory(made, exists)) continue;
        // EEXIST may mean a folder made meanwhile or something else of that name. The test after
        // the loop tells them apart for the whole path.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + shown(made.string()) + ": " + std::strerror(errno);
            return false;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = shown(folder) + " is not a folder";
        return false;
    }
    return true;
}

// Mended: a pipe as the record hung the run for good (and a window's after
// 64 KiB of answers), and the player's own record followed symbolic links
// into other users' files and folders.
int open_record(const RecordPlace& place, RecordAccess access, std::string& error, bool* missing) {
    if (missing) *missing = false;
    // Appending opens for reading too, because RecordWriter::open looks at the last byte. Reading
    // passes no O_CREAT, so a missing record stays missing.
    const bool append = access == RecordAccess::append;
    // O_NONBLOCK: opening a pipe must not wait for its other end.
    const int flags =
        (append ? O_RDWR | O_APPEND | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    Descriptor file;
    // A file the user named has npos here, which is never below the size, so its path is opened as
    // it stands.
    if (place.guarded_from >= place.path.size()) {
        file = Descriptor(::open(place.path.c_str(), flags, 0600));
        if (file.fd < 0) {
            if (errno == ENOENT && missing) *missing = true;
            error = shown(place.path) + ": " + why_not_opened(AT_FDCWD, place.path, false, errno);
            return -1;
        }
    } else {
        // Splits at guarded_from: "/home/u/.local/state/flashcards/PLAYER.jsonl" with 8 gives
        // "/home/u/" and the rest, which is walked without following links.
        const std::string state = place.path.substr(0, place.guarded_from);
        const std::string below = place.path.substr(place.guarded_from);
        Descriptor dir(open_guarded_folder(state, below, append, error, missing));
        if (dir.fd < 0) return -1;
        // Without a '/' in below, rfind gives npos and npos + 1 wraps to 0, so the whole of it is
        // the name.
        const std::string name = below.substr(below.rfind('/') + 1);
        file = Descriptor(::openat(dir.fd, name.c_str(), flags | O_NOFOLLOW, 0600));
        if (file.fd < 0) {
            if (errno == ENOENT && missing) *missing = true;
            error = shown(place.path) + ": " + why_not_opened(dir.fd, name, true, errno);
            return -1;
        }
    }
    struct stat st {};
    // Asks about the opened descriptor rather than the path, so the answer holds for the very file
    // that will be used.
    if (::fstat(file.fd, &st) != 0) {
        error = shown(place.path) + ": " + std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = shown(place.path) + ": " + not_a_file(st.st_mode);
        return -1;
    }
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    return file.release();
}

// Expects the mode of something already found not to be a regular file; the last line covers the
// kinds not named here.
std::string not_a_file(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISFIFO(mode)) return "it is a pipe, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    return "it is not a regular file";
}

// Rewords the failures a user can act on; other codes keep the system's text.
std::string write_failure(int error_number) {
    switch (error_number) {
        case ENOSPC: return "no space is left on the disk";
#ifdef EDQUOT
        case EDQUOT: return "the disk quota is used up";
#endif
        case EFBIG: return "the file is larger than is allowed here";
        default: return std::strerror(error_number);
    }
}

RecordWriter::~RecordWriter() { close(); }

bool RecordWriter::open(const RecordPlace& place, std::string& error) {
    // A writer can be opened again: the former record is let go first, even if the new one then
    // fails to open.
    close();
    fd_ = open_record(place, RecordAccess::append, error);
    if (fd_ < 0) return false;
    struct stat st {};
    // Starts as a newline so that an empty file, or one whose last byte cannot be read, gets no
    // extra line end.
    char last = '\n';
    if (::fstat(fd_, &st) == 0 && st.st_size > 0 && ::pread(fd_, &last, 1, st.st_size - 1) == 1 &&
        last != '\n') {
        // The newline turns the half line into a line of its own, which a later reading can count
        // as skipped without losing the next answer.
        if (!append("\n", error)) {
            error = shown(place.path) + ": " + error;
            close();
            return false;
        }
    }
    return true;
}

// With no record open it returns false and leaves error untouched.
bool RecordWriter::append(const std::string& line, std::string& error) {
    if (fd_ < 0) return false;
    ssize_t written = 0;
    do {
        written = ::write(fd_, line.data(), line.size());
    } while (written < 0 && errno == EINTR && stop_signal() == 0);
    // A short count is reported, not continued with a second write. errno means something only
    // when written is negative.
    if (written != ssize_t(line.size())) {
        error = written < 0 ? write_failure(errno) : "the disk took only part of a line";
        return false;
    }
    return true;
}

void RecordWriter::close() {
    if (fd_ >= 0) ::close(fd_);
    // Resetting to -1 makes a second close do nothing, which open and the destructor rely on.
    fd_ = -1;
}

// Refills the buffer when the stream has used it up and returns the next character without
// consuming it, as streambuf requires.
FileInput::int_type FileInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t got = 0;
    do {
        got = ::read(fd_, buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR && stop_signal() == 0);
    // Zero is the end of the file, a negative count a failure. Both look like the end to the
    // stream, so the errno is kept for failure(). A reading broken off by a stop signal keeps
    // EINTR there.
    if (got <= 0) {
        if (got < 0) failure_ = errno;
        return traits_type::eof();
    }
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
}

std::string RecordReading::warning(const std::string& path) const {
    if (skipped == 0) return {};
    if (skipped == 1)
        return shown(path) + ": line " + std::to_string(first_skipped) +
               " is not an answer (perhaps cut short by a crash) and was skipped";
    return shown(path) + ": " + std::to_string(skipped) +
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
    // One object serves all the lines, so a sink must copy what it wants to keep beyond its call.
    KeptAnswer answer;
    std::string event;
    int64_t number = first_line;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline; then everything left is taken, which ends the loop.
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
        // Blank lines count here too, so the number in the warning matches the line an editor
        // shows.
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

// A last line without its newline is not counted, which does no harm as no line follows it.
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
        // The last read usually comes up short and sets the stream's fail state, so the count
        // decides and not the state; the read after it yields 0 and ends the loop.
        const size_t got = size_t(in.gcount());
        if (got == 0) break;
        carried.append(buffer.data(), got);
        const size_t last_newline = carried.rfind('\n');
        // A line longer than a block keeps gathering in carried until its newline arrives.
        if (last_newline == std::string::npos) continue;
        const std::string_view lines(carried.data(), last_newline + 1);
        block(lines, first_line);
        first_line += lines_in(lines);
        carried.erase(0, last_newline + 1);
    }
    if (!carried.empty()) block(std::string_view(carried), first_line);
}

// The record's lines read here, block by block, `after_block` (if any) after
// each.
RecordReading read_blocks(std::istream& in, const AnswerSink& each, const EventSink& each_event,
                          const std::function<void()>& after_block) {
    RecordReading reading;
    for_each_block(in, [&](std::string_view lines, int64_t first_line) {
        add_reading(reading, read_lines(lines, first_line, each, each_event));
        if (after_block) after_block();
    });
    return reading;
}

}  // namespace

RecordReading read_record(std::istream& in, const AnswerSink& each, const EventSink& each_event) {
    return read_blocks(in, each, each_event, {});
}

RecordReading read_record_in_parallel(std::istream& in, const std::vector<AnswerSink>& sinks,
                                      const std::vector<EventSink>& event_sinks,
                                      const std::function<void()>& after_block) {
    // One sink is read here: no thread (the web edition has none to start).
    if (sinks.size() == 1)
        return read_blocks(in, sinks.front(),
                           event_sinks.empty() ? EventSink{} : event_sinks.front(), after_block);
    RecordReading reading;
    const size_t parts = std::max<size_t>(1, sinks.size());
    // One tally a thread, kept from block to block; no two threads write to the same one, so no
    // lock is needed.
    std::vector<RecordReading> readings(parts);
    for_each_block(in, [&](std::string_view lines, int64_t first_line) {
        // Cut the block into as many pieces of whole lines as there are sinks.
        std::vector<std::thread> threads;
        std::string_view rest = lines;
        for (size_t i = 0; i < parts && !rest.empty(); ++i) {
            // Aims at equal shares, then moves each cut past the next newline. For 100 bytes and 4
            // sinks the first cut is at 25; with a newline at 30 the piece is 31 bytes. The last
            // sink takes what remains, and a short block may use fewer threads.
            size_t cut = i + 1 == parts ? rest.size() : std::min(rest.size(), lines.size() / parts);
            if (cut < rest.size()) {
                const size_t newline = rest.find('\n', cut);
                cut = newline == std::string_view::npos ? rest.size() : newline + 1;
            }
            const std::string_view piece = rest.substr(0, cut);
            // i, piece and first_line are captured by value because the loop changes them while
            // the thread runs; the rest outlives the threads, which are joined below.
            threads.emplace_back([&, i, piece, first_line] {
                const EventSink no_events;
                add_reading(readings[i],
                            read_lines(piece, first_line, sinks[i],
                                       i < event_sinks.size() ? event_sinks[i] : no_events));
            });
            first_line += lines_in(piece);
            rest.remove_prefix(cut);
        }
        // The join must come before after_block, which may then use what the sinks gathered, and
        // before the return, after which the text of the block is gone.
        for (auto& t : threads) t.join();
        if (after_block) after_block();
    });
    for (const RecordReading& r : readings) add_reading(reading, r);
    return reading;
}

bool read_record_file(const RecordPlace& place,
                      const std::function<RecordReading(std::istream&)>& read,
                      RecordReading& reading, std::string& error) {
    bool missing = false;
    const int fd = open_record(place, RecordAccess::read, error, &missing);
    if (fd < 0) {
        // A record not there yet is no error: reading stays as the caller gave it.
        if (missing) return true;
        error = "cannot read the answers in " + error;
        return false;
    }
    // FileInput does not own the descriptor, so it is closed here once `read` has returned.
    FileInput input(fd);
    std::istream in(&input);
    reading = read(in);
    ::close(fd);
    // Tested after the reading because the stream showed a failure as a plain end. reading then
    // holds the counts up to that point.
    if (input.failure() != 0) {
        error = "cannot read the answers in " + shown(place.path) + ": " +
                std::strerror(input.failure());
        return false;
    }
    return true;
}

}  // namespace vmf
