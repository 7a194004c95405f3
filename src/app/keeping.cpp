#include "app/keeping.h"

namespace vmf {

RecordPlace chosen_record(const Options& options, bool scripted, std::string& why) {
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
        if (!why.empty()) err << "flashcards: " << why << "; they are not kept\n";
        return opened;
    }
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

}  // namespace vmf
