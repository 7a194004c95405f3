// The progress report from the command line: --report OUT.png or OUT.csv, and
// --open-report for the desktop entry's action.
#pragma once

#include <ostream>
#include <string>

#include "app/options.h"
#include "record/record_file.h"
#include "record/report.h"

namespace vmf {

// Reads the chosen record into a summary of the report's days; warns once on
// err about lines that are not answers. False (with the reason) when the
// record exists but cannot be read; a missing record is an empty one.
bool summarize_record(const RecordPlace& record, const Options& options, ReportSummary& summary,
                      std::ostream& err, std::string& error);

// The report's picture of the record drawn into the file out.
bool write_report_picture(const RecordPlace& record, const Options& options, const std::string& out,
                          std::ostream& err, std::string& error);

// --report OUT: the picture or the table; 0, or 2 with one line on err.
int run_report(const Options& options, std::ostream& err);

// --open-report: the picture in the pictures folder (or the cache folder),
// opened with xdg-open.
int open_report(const Options& options, std::ostream& err);

// Where --open-report puts the picture.
std::string report_picture_path(const std::string& player);

}  // namespace vmf
