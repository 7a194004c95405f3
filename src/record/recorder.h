// Keeps every judged answer of a run in the player's record file.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "frame/answer_keeper.h"
#include "record/record_file.h"

namespace vmf {

class Recorder : public AnswerKeeper {
public:
    // The wall clock as the record writes it (ISO 8601 with the offset).
    using WallClock = std::function<std::string()>;

    // warnings: where a failed write is reported, once; recording then stops
    // and the child plays on.
    Recorder(std::string player, WallClock clock, std::ostream& warnings);

    bool open(const RecordPlace& place, std::string& error);
    void keep(const SessionState& s, const JudgedAnswer& answer) override;
    void keep_practice_end(const PracticeSummary& summary) override;

private:
    void append(const std::string& line);

    std::string player_;
    std::string path_;
    WallClock clock_;
    std::ostream& warnings_;
    RecordWriter writer_;
};

// Local time as "YYYY-MM-DDTHH:MM:SS+HH:MM" for seconds since 1970.
std::string iso_local_time(int64_t unix_seconds);
// The wall clock of a window: now.
std::string iso_now();
// The local time of day `seconds_since_midnight` (may run past a day) on the
// date given as days since 1970, in the same form.
std::string iso_local_time_on(int date_days, double seconds_since_midnight);
// Today's local date as days since 1970.
int local_today();

}  // namespace vmf
