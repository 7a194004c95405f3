// The record file: where a player's answers live, appending one answer a line,
// and reading the lines back.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "record/kept_answer.h"

namespace vmf {

// $XDG_STATE_HOME/flashcards/PLAYER.jsonl, or ~/.local/state/flashcards/...
// when XDG_STATE_HOME is unset or not an absolute path; empty when neither it
// nor HOME says where. The player name must already be checked.
std::string player_record_path(const std::string& player);

// Makes the folders above path that are missing, each readable by its owner
// only (mode 0700); false with the reason when one cannot be made.
bool make_record_folder(const std::string& path, std::string& error);

// Appends answers to a record file. Each answer is one write of one whole
// line, so a crash loses at most the answer being written.
class RecordWriter {
public:
    RecordWriter() = default;
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Opens (or creates, mode 0600) the file for appending; a half line left by
    // a crash is ended first, so the next answer stands on a line of its own.
    bool open(const std::string& path, std::string& error);
    bool is_open() const { return fd_ >= 0; }
    // False (with the reason) when the line did not reach the file whole.
    bool append(const std::string& line, std::string& error);
    void close();

private:
    int fd_ = -1;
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
// when there are as many), in no particular order across them.
RecordReading read_record_in_parallel(std::istream& in, const std::vector<AnswerSink>& sinks,
                                      const std::vector<EventSink>& event_sinks = {});

}  // namespace vmf
