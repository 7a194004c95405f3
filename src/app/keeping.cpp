#include "app/keeping.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "record/answer_history.h"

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

bool read_card_history(const Options& options, bool scripted, CardHistory& history,
                       std::ostream& err) {
    const std::string path = chosen_record_path(options, scripted);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path, ec)) {
        err << "flashcards: cannot read the answers in " << path << ": "
            << (in ? "it is a folder" : std::strerror(errno)) << '\n';
        return false;
    }
    const RecordReading reading = read_answer_history(in, history);
    if (in.bad()) {
        err << "flashcards: cannot read the answers in " << path << '\n';
        return false;
    }
    if (const std::string warning = reading.warning(path); !warning.empty())
        err << "flashcards: " << warning << '\n';
    return true;
}

}  // namespace vmf
