// A run of the program on the script host, as the command line asks for it:
// the script read and checked, the folders and files made ready, the program
// run, the outputs completed, and the exit status.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/options.h"
#include "frame/program.h"
#include "script/script.h"
#include "script/script_host.h"

namespace vmf {

// The largest script read: plenty for days of program time.
inline constexpr uint64_t kLargestScript = uint64_t{64} << 20;

// The script file (or pipe) read and parsed; nothing, with a one-line message,
// when it cannot be read, is larger than kLargestScript or has a bad line.
std::optional<Script> load_script(const std::string& path, std::string& error);

// What the program itself takes from the options.
ProgramOptions program_options(const Options& options);

// The script host's settings from the options. shots_dir is used as given
// (empty: shots stay in memory).
ScriptHostOptions script_host_options(const Options& options);

// Makes the shots folder, the trace and the sound file ready; false with a
// message when one of them cannot be written (nothing has run then).
bool prepare_outputs(ScriptHost& host, const Options& options, std::string& error);

// Runs the program on a ready host and completes its outputs; messages go to
// err. 0 for a normal end, 2 when a shot, the trace or the sound was lost.
int run_on_script_host(ScriptHost& host, const Options& options, std::ostream& err);

// The whole scripted run of the command line; shots go to --shots or the
// current folder.
int run_scripted(const Options& options, std::ostream& err);

// True when a file can be created at path (it is created, empty).
bool can_create_file(const std::string& path, std::string& error);

}  // namespace vmf
