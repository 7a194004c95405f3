// The record file: where a player's answers live, appending one answer a line,
// and reading the lines back.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "record/kept_answer.h"

namespace vmf {

// Where a record lives. The player's own record lies below the state folder
// the environment names, and below that folder no name may be a symbolic
// link (another user's link would send the answers into another user's
// file); a file the user names with --record is followed as any path is.
struct RecordPlace {
    std::string path;  // the whole path; empty: no record
    // Where in path the names that must be no symbolic link start (just
    // after the state folder and its '/'); npos for a file the user named.
    size_t guarded_from = std::string::npos;
    bool empty() const { return path.empty(); }
};

// $XDG_STATE_HOME/flashcards/PLAYER.jsonl, or ~/.local/state/flashcards/...
// when XDG_STATE_HOME is unset or not an absolute path; empty, with the
// reason in why, when HOME is unset or not an absolute path either. The
// player name must already be checked.
RecordPlace player_record_place(const std::string& player, std::string& why);

// Makes the folder and those above it that are missing, each readable by its
// owner only (mode 0700); false with the reason when one cannot be made.
bool make_private_folder(const std::string& folder, std::string& error);

enum class RecordAccess { read, append };

// Opens the record as the program may: a regular file only (a pipe, a socket
// or a device is refused, and opening never waits on one); for the player's
// own record each folder below the state folder and the file itself without
// following a symbolic link. When appending, missing folders are made (mode
// 0700) and a missing file is created (mode 0600). -1 with the reason in
// error; when reading, `missing` tells a record that is not there yet.
int open_record(const RecordPlace& place, RecordAccess access, std::string& error,
                bool* missing = nullptr);

// What a file that is not a regular one is, for a message: "it is a pipe,
// not a file".
std::string not_a_file(mode_t mode);

// Why a write failed, in words a user reads: a full disk says so.
std::string write_failure(int error_number);

// Appends answers to a record file. Each answer is one write of one whole
// line, so a crash loses at most the answer being written.
class RecordWriter {
public:
    RecordWriter() = default;
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Opens (or creates) the record for appending; a half line left by a
    // crash is ended first, so the next answer stands on a line of its own.
    bool open(const RecordPlace& place, std::string& error);
    bool is_open() const { return fd_ >= 0; }
    // False (with the reason) when the line did not reach the file whole.
    bool append(const std::string& line, std::string& error);
    void close();

private:
    int fd_ = -1;
};

// The bytes of an open file descriptor as a stream; a read error is kept
// (the stream only sees the end) and a stop signal ends the reading.
class FileInput : public std::streambuf {
public:
    explicit FileInput(int fd) : fd_(fd) {}
    // The errno of a failed read, or 0.
    int failure() const { return failure_; }

protected:
    int_type underflow() override;

private:
    int fd_;
    int failure_ = 0;
    char buffer_[1 << 16];
};

struct RecordReading {
    int64_t answers = 0;        // lines read as answers
    int64_t events = 0;         // lines that are events, not answers (a planned practice's end)
    int64_t skipped = 0;        // lines that are not answers (garbage, half lines)
    int64_t first_skipped = 0;  // the line number of the first of them
    // The one warning for the skipped lines; empty when none was skipped.
    std::string warning(const std::string& path) const;
};

using AnswerSink = std::function<void(const KeptAnswer&)>;
// An event line: its name ("practice_end") and the line as read (time, player).
using EventSink = std::function<void(const std::string& event, const KeptAnswer& line)>;

// Reads every line of the record, handing each answer to `each` and each
// event line to `each_event`; blank lines are passed over, other lines that
// are not answers are counted as skipped.
RecordReading read_record(std::istream& in, const AnswerSink& each,
                          const EventSink& each_event = {});

// The same with the lines shared out among `sinks.size()` threads, each
// handing its answers to its own sink (and its events to its own event sink,
// when there are as many), in no particular order across them. The record is
// read in blocks: `after_block` is called here after each, when every sink has
// had its lines of the block, sink 0's coming first in the record, then sink
// 1's, and so on.
RecordReading read_record_in_parallel(std::istream& in, const std::vector<AnswerSink>& sinks,
                                      const std::vector<EventSink>& event_sinks = {},
                                      const std::function<void()>& after_block = {});

// Opens the record for reading and hands it to `read`. True when it was read
// whole, or is not kept yet (then `read` is not called); else false with the
// reason, "cannot read the answers in ...". `reading` is what `read` returned.
bool read_record_file(const RecordPlace& place,
                      const std::function<RecordReading(std::istream&)>& read,
                      RecordReading& reading, std::string& error);

}  // namespace vmf
