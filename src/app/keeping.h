// Which record a run keeps its answers in, as the options say: --record FILE,
// none with --no-record, the player's own file in a window, none in a
// scripted run without --record.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/options.h"
#include "record/record_file.h"
#include "record/recorder.h"
#include "values/card_history.h"

namespace vmf {

// The record file the options choose; empty when no answers are kept (with
// the reason in why when the environment says nowhere for them).
RecordPlace chosen_record(const Options& options, bool scripted, std::string& why);

struct OpenedRecorder {
    std::unique_ptr<Recorder> recorder;  // null: no answers are kept
    bool failed = false;                 // a record the user named cannot be written
};

// Opens the chosen record. A file named with --record that cannot be written
// is a failure (one line on err); the player's own file failing only warns,
// and the child plays on without a record.
OpenedRecorder open_recorder(const Options& options, bool scripted, Recorder::WallClock clock,
                             std::ostream& err);

// The answers by card that a run starts from, for --focus and the summary of
// a planned practice: those of the chosen record (none when it is missing).
// False, with one line on err, when the record cannot be read.
bool read_card_history(const Options& options, bool scripted, CardHistory& history,
                       std::ostream& err);

}  // namespace vmf
