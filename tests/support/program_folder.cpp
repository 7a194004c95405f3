/*
 * Gives a test its own temporary folder, runs shell commands or the program there, and collects
 * what they print and leave behind. run() builds a command line for shell(), which sends both
 * output streams to files, reads them back through slurp() and deletes them, so files() does not
 * list them afterwards.
 */
#include "support/program_folder.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/headless.h"

namespace vmf::test {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ProgramFolder::ProgramFolder(std::string_view prefix) : dir(make_temp_dir(prefix)) {}

ProgramFolder::~ProgramFolder() {
    // With an error_code, a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

fs::path ProgramFolder::path(const std::string& name) const { return fs::path(dir) / name; }

std::string ProgramFolder::file(const std::string& name, const std::string& text) const {
    std::ofstream(path(name)) << text;
    return path(name).string();
}

Invocation ProgramFolder::shell(const std::string& commands) const {
    // The redirections bind to the last command, so a sequence needs braces around it to have all
    // its output caught.
    std::string line = "cd '" + dir + "' && B='" FLASHCARDS_BINARY "' && " + commands +
                       " >stdout.txt 2>stderr.txt </dev/null";
    int raw = std::system(line.c_str());
    Invocation r;
    // std::system gives a wait status: on Linux, exit status 2 arrives as 512.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(path("stdout.txt"));
    r.err = slurp(path("stderr.txt"));
    fs::remove(path("stdout.txt"));
    fs::remove(path("stderr.txt"));
    return r;
}

Invocation ProgramFolder::run(const std::string& args, const std::string& env) const {
    return shell(env + " \"$B\" " + args);
}

std::vector<std::string> ProgramFolder::files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.push_back(fs::relative(e.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vmf::test
