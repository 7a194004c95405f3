// The progress report of a record of 100,000 answers: the record read and
// summed up, and the picture drawn and written (target: under 0.5 s and
// under 50 MB). The peak resident size is the whole benchmark process's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/report_run.h"
#include "record/kept_answer.h"
#include "record/report.h"

namespace {

namespace fs = std::filesystem;

// 100,000 answers over 30 days, every clef, key and place.
std::string write_record(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    // The seed is fixed and mt19937 gives the same sequence with every standard library, so each
    // run reads the same record.
    std::mt19937 random(7);
    vmf::KeptAnswer a;
    a.player = "bench";
    a.by = "mouse";
    const char* letters = "FEDCBAGFEDCBAGFEDCBAG";
    for (int i = 0; i < 100000; ++i) {
        char time[40];
        // The day changes with each answer and the clock by one second, so the lines are not in
        // date order: answer 29 falls on day 30 and answer 30 on day 1 again. Hours stay from 08
        // to 19, as answer 43200 is back at hour 8.
        std::snprintf(time, sizeof time, "2026-12-%02dT%02d:%02d:%02d+01:00", 1 + i % 30,
                      8 + i / 3600 % 12, i / 60 % 60, i % 60);
        a.time = time;
        a.clef = int(random() % 2);
        a.step = int(random() % 19);
        // Steps 0 to 18 give places 1 to 19 in the treble clef and 13 to 31 in the other.
        a.position = a.clef == vmf::treble_clef ? a.step + 1 : a.step + 13;
        // The index stays inside the 21 letters: clef 1 with step 18 gives 2 + 18 = 20, the last
        // one.
        a.letter = std::string(1, letters[2 * a.clef + a.step]);
        a.key_kind = int(random() % 3);
        a.sharps = a.key_kind == vmf::sharp_key ? int(random() % 8) : 0;
        a.flats = a.key_kind == vmf::flat_key ? int(random() % 8) : 0;
        a.key_name = a.key_kind == vmf::c_key ? "C" : a.key_kind == vmf::sharp_key ? "D" : "Bb";
        a.accidental = a.key_kind == vmf::c_key ? "" : a.key_kind == vmf::sharp_key ? "#" : "b";
        a.answer_letter = a.letter;
        a.answer_accidental = a.accidental;
        a.right = random() % 5 != 0;
        a.answer_ms = 500 + random() % 5000;
        out << vmf::answer_line(a);
    }
    return path.string();
}

double peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in units of 1024 bytes, so one division makes megabytes of it.
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_ReportOf100000Answers(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "flashcards-report-bench";
    fs::create_directories(dir);
    const std::string record = write_record(dir / "bench.jsonl");
    const std::string picture = (dir / "report.png").string();
    vmf::Options options;
    options.player = "bench";
    // The date is the last day in the record, so the report does not depend on the day the
    // benchmark runs.
    options.date_days = vmf::days_from_date("2026-12-30");
    std::ostringstream warnings;
    for (auto _ : state) {
        std::string error;
        if (!vmf::write_report_picture({record}, options, picture, warnings, error)) {
            state.SkipWithError(error.c_str());
            // The loop must be left after SkipWithError; the folder is still removed below.
            break;
        }
    }
    state.counters["peak_MB"] = peak_megabytes();
    fs::remove_all(dir);
}
BENCHMARK(BM_ReportOf100000Answers)->Unit(benchmark::kMillisecond);

}  // namespace
