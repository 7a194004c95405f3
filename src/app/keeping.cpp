/*
 * Turns the record options into an open recorder for new answers and a history of old ones. Both
 * open_recorder and read_card_history ask chosen_record for the place, so a run reads from the
 * same record it writes to.
 */
#include "app/keeping.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/shown_text.h"
#include "record/answer_history.h"

namespace vmf {

RecordPlace chosen_record(const Options& options, bool scripted, std::string& why) {
    // The order decides: a named file is tested before scripted, so a scripted run can still keep
    // answers in it.
    if (options.no_record) return {};
    if (!options.record_path.empty()) return {options.record_path};
    if (scripted) return {};  // tests and scripts never touch the home folder
    return player_record_place(options.player, why);
}

OpenedRecorder open_recorder(const Options& options, bool scripted, Recorder::WallClock clock,
                             std::ostream& err) {
    OpenedRecorder opened;
    std::string why;
    const RecordPlace place = chosen_record(options, scripted, why);
    if (place.empty()) {
        // An empty reason means that keeping nothing was chosen, so nothing is printed.
        if (!why.empty()) err << "flashcards: " << why << "; they are not kept\n";
        return opened;
    }
    // Held locally until open succeeds, so a failed open returns a null recorder.
    auto recorder = std::make_unique<Recorder>(options.player, std::move(clock), err);
    std::string error;
    if (!recorder->open(place, error)) {
        if (!options.record_path.empty()) {
            err << "flashcards: cannot write the record to " << error << '\n';
            opened.failed = true;
        } else {
            err << "flashcards: the answers are not kept: " << error << '\n';
        }
        return opened;
    }
    opened.recorder = std::move(recorder);
    return opened;
}

bool read_card_history(const Options& options, bool scripted, CardHistory& history,
                       std::ostream& err) {
    std::string error;
    const RecordPlace place = chosen_record(options, scripted, error);
    // Without a record, history stays as the caller gave it and the call succeeds.
    if (place.empty()) return true;
    RecordReading reading;
    if (!read_record_file(
            place, [&](std::istream& in) { return read_answer_history(in, history); }, reading,
            error)) {
        err << "flashcards: " << error << '\n';
        return false;
    }
    // A warning is printed but does not make the reading fail.
    if (const std::string warning = reading.warning(place.path); !warning.empty())
        err << "flashcards: " << warning << '\n';
    return true;
}

}  // namespace vmf
