#include "app/keeping.h"

namespace vmf {

std::string chosen_record_path(const Options& options, bool scripted) {
    if (options.no_record) return {};
    if (!options.record_path.empty()) return options.record_path;
    if (scripted) return {};  // tests and scripts never touch the home folder
    return player_record_path(options.player);
}

OpenedRecorder open_recorder(const Options& options, bool scripted, Recorder::WallClock clock,
                             std::ostream& err) {
    OpenedRecorder opened;
    const std::string path = chosen_record_path(options, scripted);
    if (path.empty()) {
        if (!scripted && !options.no_record)
            err << "flashcards: no HOME or XDG_STATE_HOME to keep the answers in; they are not "
                   "kept\n";
        return opened;
    }
    auto recorder = std::make_unique<Recorder>(options.player, std::move(clock), err);
    std::string error;
    if (!recorder->open(path, error)) {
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
