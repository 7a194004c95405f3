#include "app/report_run.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include "app/keeping.h"
#include "record/answer_history.h"
#include "record/record_file.h"
#include "record/recorder.h"
#include "record/report_focus.h"

extern char** environ;

namespace vmf {

namespace {

bool ends_with(const std::string& text, std::string_view end) {
    return std::string_view(text).ends_with(end);
}

// Writes through a temporary file beside path, so a failed write never leaves
// a half table under the final name.
bool write_csv(const std::string& record, const std::string& path, std::ostream& err,
               std::string& error) {
    namespace fs = std::filesystem;
    fs::path temporary = fs::path(path);
    temporary.replace_filename("." + fs::path(path).filename().string() + ".partial");
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    out << csv_header();
    RecordReading reading;
    std::ifstream in(record, std::ios::binary);
    if (in) reading = read_record(in, [&](const KeptAnswer& a) { out << csv_row(a); });
    if (in.bad()) {
        error = "cannot read " + record;
        return false;
    }
    if (const std::string warning = reading.warning(record); !warning.empty())
        err << "flashcards: " << warning << '\n';
    out.close();
    std::error_code ec;
    if (!out) {
        fs::remove(temporary, ec);
        error = "cannot write " + path;
        return false;
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "cannot write " + path + ": " + ec.message();
        return false;
    }
    return true;
}

std::string record_or_error(const Options& options, std::string& error) {
    const std::string path = chosen_record_path(options, false);
    if (path.empty()) error = "no HOME or XDG_STATE_HOME says where the answers are kept";
    return path;
}

bool write_picture(const std::string& record, const Options& options, const std::string& out,
                   std::ostream& err, std::string& error) {
    ReportSummary summary;
    if (!summarize_record(record, options, summary, err, error)) return false;
    return write_png(draw_report(summary), out, error);
}

// XDG_PICTURES_DIR of ~/.config/user-dirs.dirs, when it names a folder that exists.
std::string pictures_folder(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirs =
        (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string folder = line.substr(key.size(), line.size() - key.size() - 1);
        if (folder.rfind("$HOME", 0) == 0) folder = home + folder.substr(5);
        std::error_code ec;
        if (folder.empty() || folder[0] != '/' || folder == home ||
            !std::filesystem::is_directory(folder, ec))
            return {};
        return folder;
    }
    return {};
}

}  // namespace

bool summarize_record(const std::string& path, const Options& options, ReportSummary& summary,
                      std::ostream& err, std::string& error) {
    ReportBuilder builder(options.player, options.date_days.value_or(local_today()),
                          options.report_days);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (std::filesystem::is_directory(path, ec)) {
            error = "cannot read the answers in " + path + ": it is a folder";
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read the answers in " + path + ": " + std::strerror(errno);
            return false;
        }
        // Each thread adds up its share of the lines; the shares are merged.
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        std::vector<ReportBuilder> shares(threads - 1, builder);
        std::vector<AnswerSink> sinks{[&](const KeptAnswer& a) { builder.add(a); }};
        std::vector<EventSink> events{
            [&](const std::string& e, const KeptAnswer& line) { builder.add_event(e, line); }};
        for (ReportBuilder& share : shares) {
            sinks.push_back([&share](const KeptAnswer& a) { share.add(a); });
            events.push_back([&share](const std::string& e, const KeptAnswer& line) {
                share.add_event(e, line);
            });
        }
        const RecordReading reading = read_record_in_parallel(in, sinks, events);
        for (ReportBuilder& share : shares) builder.merge(std::move(share));
        if (in.bad()) {
            error = "cannot read the answers in " + path;
            return false;
        }
        if (const std::string warning = reading.warning(path); !warning.empty())
            err << "flashcards: " << warning << '\n';
    }
    summary = builder.finish();
    if (has_focus_page(summary)) {
        // The cards' latest answers, read once more in the record's order.
        std::ifstream again(path, std::ios::binary);
        CardHistory history;
        read_answer_history(again, history);
        add_focus_notes(summary, history);
    }
    return true;
}

int run_report(const Options& options, std::ostream& err) {
    std::string error;
    const std::string record = record_or_error(options, error);
    bool done = !record.empty();
    if (done) {
        done = ends_with(options.report_path, ".csv")
                   ? write_csv(record, options.report_path, err, error)
                   : write_picture(record, options, options.report_path, err, error);
    }
    if (!done) {
        err << "flashcards: " << error << '\n';
        return 2;
    }
    return 0;
}

std::string report_picture_path(const std::string& player) {
    const char* home_text = std::getenv("HOME");
    const std::string home = home_text ? home_text : "";
    const std::string name = "flashcards-progress-" + player + ".png";
    if (!home.empty()) {
        if (std::string pictures = pictures_folder(home); !pictures.empty())
            return pictures + "/" + name;
    }
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') return std::string(cache) + "/flashcards/" + name;
    if (home.empty()) return {};
    return home + "/.cache/flashcards/" + name;
}

int open_report(const Options& options, std::ostream& err) {
    std::string error;
    const std::string record = record_or_error(options, error);
    const std::string picture = report_picture_path(options.player);
    if (!record.empty() && picture.empty()) error = "no HOME says where to put the report";
    bool done = !record.empty() && !picture.empty() && make_record_folder(picture, error) &&
                write_picture(record, options, picture, err, error);
    if (!done) {
        err << "flashcards: " << error << '\n';
        return 2;
    }
    // xdg-open hands the picture to the desktop's viewer; it is not waited for.
    const std::string program = "xdg-open";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(picture.c_str()),
                    nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (spawned != 0) {
        err << "flashcards: the report is in " << picture << ", but " << program
            << " could not open it: " << std::strerror(spawned) << '\n';
        return 1;
    }
    std::cout << picture << '\n';
    return 0;
}

}  // namespace vmf
