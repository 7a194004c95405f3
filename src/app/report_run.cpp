/*
 * Turns the record of answers into a progress report, as a table or a picture. Both entry points
 * choose the record, refuse a report that is the record itself, and write through ReportFile. The
 * table streams one row per answer, while the picture is summed up by several threads, drawn and
 * encoded before its file is opened. Helpers hand back false with a reason, and the entry points
 * print it and turn it into the exit code.
 */
#include "app/report_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <vector>

#include "app/keeping.h"
#include "app/report_file.h"
#include "app/run_files.h"
#include "host/shown_text.h"
#include "host/stop_signals.h"
#include "music/focus.h"
#include "music/note_names.h"
#include "record/answer_history.h"
#include "record/record_file.h"
#include "record/recorder.h"
#include "record/report_focus.h"

// Handed to posix_spawnp so that the viewer starts with this program's own environment.
extern char** environ;

namespace vmf {

namespace {

bool ends_with(const std::string& text, std::string_view end) {
    return std::string_view(text).ends_with(end);
}

// Another system of names than the letters adds its names of the note, the key
// and the answer after the English columns: ",note_german,key_german,answer_german".
std::string named_columns_header(NameSystem names) {
    const std::string word = name_system_word(names);
    return ",note_" + word + ",key_" + word + ",answer_" + word;
}

// The order of note, key and answer must match named_columns_header, or the values end up under
// the wrong headings.
std::string named_columns(NameSystem names, const KeptAnswer& a) {
    return "," + note_name(names, a.letter, a.accidental) + "," + key_name(names, a.key_name) +
           "," + note_name(names, a.answer_letter, a.answer_accidental);
}

// Puts the added columns before the row's line end.
std::string with_columns(std::string row, const std::string& columns) {
    // The row must end in a two-byte line end (CR LF). For "a,b" plus CR LF the size is 5, so the
    // columns go in at 3, right after "b".
    row.insert(row.size() - 2, columns);
    return row;
}

bool write_csv(const RecordPlace& record, const std::string& path, NameSystem names,
               std::ostream& err, std::string& error) {
    ReportFile out(path);
    const bool named = names != NameSystem::letters;
    const std::string header =
        named ? with_columns(csv_header(), named_columns_header(names)) : csv_header();
    if (!out.open(error) || !out.write(header, error)) return false;
    // The row callback returns nothing and so cannot stop the reading. After the first failed
    // write this flag makes it skip the remaining rows, and the reason waits in write_error, apart
    // from the one the reader may set.
    bool written = true;
    std::string write_error;
    RecordReading reading;
    const bool read = read_record_file(
        record,
        [&](std::istream& in) {
            return read_record(in, [&](const KeptAnswer& a) {
                if (written)
                    written = out.write(
                        named ? with_columns(csv_row(a), named_columns(names, a)) : csv_row(a),
                        write_error);
            });
        },
        reading, error);
    // Checked before the read result, so a failed write is the reason reported even if reading
    // failed too. Returning without finish lets the destructor of out remove the partial table.
    if (!written) {
        error = write_error;
        return false;
    }
    if (!read || !out.finish(error)) return false;
    if (const std::string warning = reading.warning(record.path); !warning.empty())
        err << "flashcards: " << warning << '\n';
    return true;
}

RecordPlace record_or_error(const Options& options, std::string& error) {
    const RecordPlace place = chosen_record(options, false, error);
    // An empty place can come back without a reason; this fills one in so that the callers never
    // print a blank error.
    if (place.empty() && error.empty()) error = "no record is chosen";
    return place;
}

// Mended: a report named as its own record replaced the answers with the
// table or the picture.
bool distinct_from_record(const RecordPlace& record, const std::string& report,
                          std::string& error) {
    if (!same_file(record.path, report)) return true;
    error = "the report and the record are the same file: " + shown(report);
    return false;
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
        // An empty line fails the first test, so back() is not called on it.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        // Takes what stands between the quotes. With a home of /home/me, "$HOME/Pictures" becomes
        // /home/me/Pictures, the 5 being the length of "$HOME".
        std::string folder = line.substr(key.size(), line.size() - key.size() - 1);
        if (folder.rfind("$HOME", 0) == 0) folder = home + folder.substr(5);
        std::error_code ec;
        // The first matching line decides: if its folder is refused, later lines are not tried and
        // the caller falls back to the cache folder.
        if (folder.empty() || folder[0] != '/' || folder == home ||
            !std::filesystem::is_directory(folder, ec))
            return {};
        return folder;
    }
    return {};
}

}  // namespace

bool summarize_record(const RecordPlace& record, const Options& options, ReportSummary& summary,
                      std::ostream& err, std::string& error) {
    ReportBuilder builder(options.player, options.date_days.value_or(local_today()),
                          options.report_days);
    // Each thread adds up its share of the lines; the shares are merged. The
    // cards' answers are also kept in the record's order, block by block, for
    // the cards focus dwells on.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    // Copied while builder is still empty, so nothing is counted twice in the merge. With 4
    // threads there are 3 copies, and thread 0 uses builder itself.
    std::vector<ReportBuilder> shares(threads - 1, builder);
    std::vector<std::vector<std::pair<CardKey, AnswerOutcome>>> answered(threads);
    CardHistory history;
    std::vector<AnswerSink> sinks;
    std::vector<EventSink> events;
    for (unsigned i = 0; i < threads; ++i) {
        // The sinks keep references into shares and answered, so neither vector may be resized
        // from here until the reading ends.
        ReportBuilder& share = i == 0 ? builder : shares[i - 1];
        auto& in_order = answered[i];
        sinks.push_back([&share, &in_order](const KeptAnswer& a) {
            share.add(a);
            in_order.emplace_back(answered_card(a), kept_outcome(a));
        });
        events.push_back(
            [&share](const std::string& e, const KeptAnswer& line) { share.add_event(e, line); });
    }
    // Walks the lists by thread number to bring the answers back into record order, then empties
    // them so that the next block does not add them again. It takes no lock, so no sink may run at
    // the same time.
    const auto after_block = [&] {
        for (auto& in_order : answered) {
            for (const auto& [card, outcome] : in_order) add_answer(history, card, outcome);
            in_order.clear();
        }
    };
    RecordReading reading;
    if (!read_record_file(
            record,
            [&](std::istream& in) {
                return read_record_in_parallel(in, sinks, events, after_block);
            },
            reading, error))
        return false;
    // Done only after the reading has succeeded; a failed read returns earlier and leaves summary
    // as the caller passed it.
    for (ReportBuilder& share : shares) builder.merge(std::move(share));
    if (const std::string warning = reading.warning(record.path); !warning.empty())
        err << "flashcards: " << warning << '\n';
    summary = builder.finish();
    if (has_focus_page(summary)) add_focus_notes(summary, history);
    return true;
}

bool write_report_picture(const RecordPlace& record, const Options& options, const std::string& out,
                          std::ostream& err, std::string& error) {
    ReportSummary summary;
    // Held back until the picture is in place, so that a failed run prints only its error line.
    std::ostringstream warnings;
    if (!summarize_record(record, options, summary, warnings, error)) return false;
    if (options.names != NameSystem::letters) {
        // The summary's names are replaced before drawing, as draw_report sees only the summary.
        // The letter system skips this and keeps the names the summary came with.
        for (MissedNote& m : summary.most_missed)
            m.name = note_name(options.names, m.letter, m.accidental) + m.octave_and_clef +
                     ", in " + key_name(options.names, m.key_name);
    }
    // Encoding comes before the file is opened, so a PNG failure leaves the disk untouched.
    const std::vector<uint8_t> bytes = png_bytes(draw_report(summary));
    if (bytes.empty()) {
        error = "cannot write " + shown(out) + ": the PNG library failed";
        return false;
    }
    ReportFile file(out);
    if (!file.open(error) ||
        !file.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    error) ||
        !file.finish(error))
        return false;
    err << warnings.str();
    return true;
}

int run_report(const Options& options, std::ostream& err) {
    // Comes first because ReportFile polls stop_signal() while it works and removes its temporary
    // file when one has arrived.
    catch_all_stop_signals();
    std::string error;
    const RecordPlace record = record_or_error(options, error);
    // With no record, error already holds the reason and the rest is skipped. The comparison must
    // come before the writing, since the final rename replaces whatever has the report's name.
    bool done = !record.empty() && distinct_from_record(record, options.report_path, error);
    if (done) {
        // Only a lower-case ".csv" ending gives the table; every other path gets the picture.
        done = ends_with(options.report_path, ".csv")
                   ? write_csv(record, options.report_path, options.names, err, error)
                   : write_report_picture(record, options, options.report_path, err, error);
    }
    if (!done) {
        err << "flashcards: " << error << '\n';
        return 2;
    }
    return 0;
}

std::string report_picture_path(const std::string& player) {
    const char* home_text = std::getenv("HOME");
    // A relative HOME says nothing, as the XDG rules have it.
    const std::string home = home_text && home_text[0] == '/' ? home_text : "";
    // The player's name goes into the file name as it is, which relies on the rule that it holds
    // only letters, digits, '-' and '_'. Player "default" gives flashcards-progress-default.png.
    const std::string name = "flashcards-progress-" + player + ".png";
    if (!home.empty()) {
        if (std::string pictures = pictures_folder(home); !pictures.empty())
            return pictures + "/" + name;
    }
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // Works without a HOME too: an XDG_CACHE_HOME of /tmp/c gives a path under /tmp/c/flashcards/.
    // A relative value is passed over, and with no HOME either the result is empty.
    if (cache && cache[0] == '/') return std::string(cache) + "/flashcards/" + name;
    if (home.empty()) return {};
    return home + "/.cache/flashcards/" + name;
}

int open_report(const Options& options, std::ostream& err) {
    catch_all_stop_signals();
    std::string error;
    const RecordPlace record = record_or_error(options, error);
    const std::string picture = report_picture_path(options.player);
    // Set only when a record was chosen, so that it does not hide the reason why none was.
    if (!record.empty() && picture.empty()) error = "no HOME says where to put the report";
    // The steps run in this order and stop at the first failure. The folder must exist before the
    // picture is written, because the temporary file is made beside the final one.
    bool done = !record.empty() && !picture.empty() &&
                distinct_from_record(record, picture, error) &&
                make_private_folder(std::filesystem::path(picture).parent_path().string(), error) &&
                write_report_picture(record, options, picture, err, error);
    if (!done) {
        err << "flashcards: " << error << '\n';
        return 2;
    }
    // xdg-open hands the picture to the desktop's viewer; it is not waited for.
    const std::string program = "xdg-open";
    // posix_spawnp wants pointers to non-const char but does not change the strings, which is why
    // the casts are allowed. The list must end with a null pointer.
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(picture.c_str()),
                    nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself instead of setting errno, so that value goes to
    // strerror.
    if (spawned != 0) {
        err << "flashcards: the report is in " << shown(picture) << ", but " << program
            << " could not open it: " << std::strerror(spawned) << '\n';
        // 1 means that the picture was written but not shown, while 2 above means that there is no
        // new picture.
        return 1;
    }
    std::cout << picture << '\n';
    return 0;
}

}  // namespace vmf
