// The real program run from a shell in a folder of its own, as a user would
// run it: for exit statuses, messages and the files a run leaves behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vmf::test {

struct Invocation {
    int status = -1;  // exit status, -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// The whole content of a file ("" when it cannot be read).
std::string slurp(const std::filesystem::path& path);

class ProgramFolder {
public:
    explicit ProgramFolder(std::string_view prefix = "flashcards-test");
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::filesystem::path path(const std::string& name) const;
    // Writes a file into the folder; gives its path.
    std::string file(const std::string& name, const std::string& text) const;
    // Runs `sh -c` commands in the folder with the program's path in $B and
    // nothing on standard input.
    Invocation shell(const std::string& commands) const;
    // Runs the program with these arguments; env words are put before it.
    Invocation run(const std::string& args, const std::string& env = "") const;
    // Every file and folder below the folder, sorted, as relative paths.
    std::vector<std::string> files() const;

    std::string dir;
};

}  // namespace vmf::test
