#include "browser/web_record.h"

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/report_run.h"
#include "record/kept_answer.h"
#include "record/record_file.h"
#include "record/recorder.h"

namespace {

// Where the adult's page puts a record for the program to read, in the
// module's own file system (memory only).
constexpr const char* kAdultFolder = "/adult";
constexpr const char* kRecordFile = "/adult/record.jsonl";
constexpr const char* kLoadedFile = "/adult/loaded.jsonl";

// clang-format off
EM_JS(void, web_record_keep, (const char* player, const char* line), {
    if (Module.flashcardsKeep) Module.flashcardsKeep(UTF8ToString(player), UTF8ToString(line));
});

// Each call takes its strings into the module's memory and gives back the
// JSON object the program answered with.
EM_JS(void, web_adult_attach, (), {
    function call(fn, strings) {
        var pointers = strings.map(function(s) {
            var size = lengthBytesUTF8(s) + 1;
            var p = _malloc(size);
            stringToUTF8(s, p, size);
            return p;
        });
        try {
            return JSON.parse(UTF8ToString(fn.apply(null, pointers)));
        } finally {
            pointers.forEach(function(p) { _free(p); });
        }
    }
    Module.flashcardsAdult = {
        // The report of the record (JSON lines) for player on date
        // ("YYYY-MM-DD", or "" for today) as 'png' or 'csv':
        // {status, messages, bytes (a Uint8Array when status is 0)}.
        report: function(player, record, date, kind) {
            FS.writeFile('/adult/record.jsonl', record);
            var out = '/adult/report.' + kind;
            var answer = call(_flashcards_adult_report, [player, date, out]);
            if (answer.status === 0) {
                answer.bytes = FS.readFile(out);
                FS.unlink(out);
            }
            FS.unlink('/adult/record.jsonl');
            return answer;
        },
        // A record file's text as the record's own lines: {lines, warning}.
        lines: function(text, name) {
            FS.writeFile('/adult/loaded.jsonl', text);
            var answer = call(_flashcards_adult_lines, [name]);
            FS.unlink('/adult/loaded.jsonl');
            return answer;
        }
    };
    if (Module.adultCallsReady) Module.adultCallsReady();
});
// clang-format on

std::string answer;

const char* give(const nlohmann::json& j) {
    answer = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

}  // namespace

extern "C" {

// The report of the record in kRecordFile, as `flashcards --player PLAYER
// --date DATE --report OUT` draws it.
EMSCRIPTEN_KEEPALIVE const char* flashcards_adult_report(const char* player, const char* date,
                                                         const char* out) {
    std::vector<std::string> args{std::string("--player=") + player,
                                  std::string("--record=") + kRecordFile,
                                  std::string("--report=") + out};
    if (*date) args.push_back(std::string("--date=") + date);
    const vmf::OptionsParse parsed = vmf::parse_options(args);
    if (!parsed.ok()) return give({{"status", 2}, {"messages", "flashcards: " + parsed.error}});
    std::ostringstream messages;
    const int status = vmf::run_report(parsed.options, messages);
    return give({{"status", status}, {"messages", messages.str()}});
}

// The answers of the record file in kLoadedFile (named `name` in the
// warning), each as the line the record writes for it, so the same answer
// is the same line whichever program wrote it.
EMSCRIPTEN_KEEPALIVE const char* flashcards_adult_lines(const char* name) {
    std::ifstream in(kLoadedFile, std::ios::binary);
    nlohmann::json lines = nlohmann::json::array();
    const vmf::RecordReading reading = vmf::read_record(in, [&](const vmf::KeptAnswer& a) {
        std::string line = vmf::answer_line(a);
        line.pop_back();
        lines.push_back(std::move(line));
    });
    return give({{"lines", std::move(lines)}, {"warning", reading.warning(name)}});
}

}  // extern "C"

namespace vmf {

WebRecorder::WebRecorder(std::string player) : player_(std::move(player)) {}

void WebRecorder::keep(const SessionState& s, const JudgedAnswer& judged) {
    std::string line = answer_line(kept_answer(s, judged, iso_now(), player_));
    line.pop_back();
    web_record_keep(player_.c_str(), line.c_str());
}

void attach_adult_calls() {
    std::error_code ec;
    std::filesystem::create_directories(kAdultFolder, ec);
    web_adult_attach();
}

}  // namespace vmf
