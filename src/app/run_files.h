// The files a scripted run reads and writes, checked before anything runs:
// none may be another under a second name, the trace and the sound may not
// sit where a shot would replace them, and every folder that is to be written
// must take a file. Nothing is created or changed by the checks.
#pragma once

#include <cstddef>
#include <string>

#include "app/options.h"
#include "script/script.h"

namespace vmf {

// The longest shot name a folder whose file names may be name_max long
// takes: the shot is written as a hidden temporary file first.
size_t longest_shot_name(size_t name_max);

// True when the two paths name one file: the same device and inode, or,
// where neither exists yet, the same absolute path.
bool same_file(const std::string& a, const std::string& b);

// False with a one-line message when the run must not start. The shots
// folder (--shots, or the current folder) is checked when the script takes a
// shot or --shots names it.
bool check_run_files(const Options& options, const Script& script, std::string& error);

}  // namespace vmf
