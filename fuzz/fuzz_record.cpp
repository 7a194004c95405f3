// A record of answers from outside (any file may be named with --record): every
// line is an answer or skipped, never both, and an answer read back from its
// own line is the same answer.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "record/record_file.h"
#include "record/report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    vmf::ReportBuilder builder("fuzz", 20000, 30);
    int64_t lines = 0;
    for (char c : text) lines += c == '\n';
    const vmf::RecordReading reading = vmf::read_record(in, [&](const vmf::KeptAnswer& a) {
        builder.add(a);
        vmf::KeptAnswer again;
        const std::string line = vmf::answer_line(a);
        if (!vmf::parse_answer_line(line, again) || vmf::answer_line(again) != line)
            __builtin_trap();
    });
    if (reading.answers + reading.skipped > lines + 1) __builtin_trap();
    const vmf::ReportSummary summary = builder.finish();
    if (summary.kept != reading.answers || summary.most_missed.size() > 5) __builtin_trap();
    return 0;
}
