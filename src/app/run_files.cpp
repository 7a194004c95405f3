#include "app/run_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "host/shown_text.h"
#include "record/record_file.h"

namespace vmf {

namespace {

namespace fs = std::filesystem;

// ".NAME.png.partial-PID": the dot, the extension, the suffix and a pid.
constexpr size_t kShotNameOverhead = 1 + 4 + 9 + 10;

// What makes two paths the same file: the device and inode where it exists,
// the absolute path (symbolic links resolved where they exist) otherwise.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
    bool device_file = false;  // /dev/null, a terminal: many writers do no harm

    bool same(const FileIdentity& other) const {
        if (exists != other.exists) return false;
        return exists ? device == other.device && inode == other.inode : path == other.path;
    }
};

FileIdentity identity(const fs::path& path) {
    FileIdentity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.device_file = S_ISCHR(st.st_mode);
    }
    std::error_code ec;
    fs::path absolute = fs::weakly_canonical(fs::absolute(path, ec), ec);
    id.path = (ec ? fs::absolute(path, ec).lexically_normal() : absolute).string();
    return id;
}

struct Target {
    const char* what;  // "the script", "the trace", ...
    std::string path;
    FileIdentity id;
    bool is_record = false;  // a regular file only
};

// The nearest folder at or above dir that exists (the one that will hold
// the folders still to be made).
fs::path existing_folder(fs::path dir) {
    std::error_code ec;
    if (dir.empty()) dir = ".";
    dir = fs::absolute(dir, ec);
    while (!fs::exists(dir, ec) && dir.has_parent_path() && dir.parent_path() != dir)
        dir = dir.parent_path();
    return dir;
}

// Tries a file in the folder (and removes it again).
bool folder_takes_files(const fs::path& dir, std::string& why) {
    std::string probe = (dir / ".flashcards-probe-XXXXXX").string();
    std::vector<char> name(probe.begin(), probe.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(name.data());
    return true;
}

// An output file: not a folder, and openable for writing (without changing
// it when it exists), or creatable in its folder.
bool output_writable(const Target& t, bool in_shots_folder, std::string& error) {
    const std::string prefix =
        "cannot write " + std::string(t.what) + " to " + shown(t.path) + ": ";
    std::error_code ec;
    if (fs::is_directory(t.path, ec)) {
        error = prefix + "it is a folder";
        return false;
    }
    if (t.id.exists) {
        struct stat st {};
        // Mended: a pipe as the record hung the run for good.
        if (t.is_record && ::stat(t.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            error = prefix + not_a_file(st.st_mode);
            return false;
        }
        if (::access(t.path.c_str(), W_OK) != 0) {
            error = prefix + std::strerror(errno);
            return false;
        }
        return true;
    }
    if (in_shots_folder) return true;
    fs::path parent = fs::absolute(t.path, ec).parent_path();
    if (!fs::is_directory(parent, ec)) {
        error = prefix + (fs::exists(parent, ec) ? "its folder is a file" : "no such folder");
        return false;
    }
    std::string why;
    if (!folder_takes_files(parent, why)) {
        error = prefix + why;
        return false;
    }
    return true;
}

bool shot_file_name(const std::string& file_name) {
    const std::string png = ".png";
    if (file_name.size() > png.size() && file_name.ends_with(png))
        return valid_shot_name(file_name.substr(0, file_name.size() - png.size()));
    // The hidden file a shot is written to first.
    return file_name.starts_with(".") && file_name.find(".png.partial-") != std::string::npos;
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) { return identity(a).same(identity(b)); }

size_t longest_shot_name(size_t name_max) {
    return name_max > kShotNameOverhead ? name_max - kShotNameOverhead : 0;
}

// Mended: an output could silently overwrite the script or another output,
// and a read-only shots folder or an overlong shot name was found only
// halfway through the run.
bool check_run_files(const Options& options, const Script& script, std::string& error) {
    const bool shots_given = options.shots_dir && !options.shots_dir->empty();
    const std::string shots_dir = shots_given ? *options.shots_dir : ".";
    bool takes_shots = shots_given;
    for (const ScriptCommand& c : script.commands) takes_shots |= c.action == ScriptAction::shot;
    std::vector<Target> files;
    files.push_back({"the script", options.script_path, identity(options.script_path)});
    if (!options.trace_path.empty())
        files.push_back({"the trace", options.trace_path, identity(options.trace_path)});
    if (!options.audio_out.empty())
        files.push_back({"the sound", options.audio_out, identity(options.audio_out)});
    if (!options.record_path.empty())
        files.push_back({"the record", options.record_path, identity(options.record_path), true});
    const FileIdentity shots_id = identity(shots_dir);
    if (takes_shots) files.push_back({"the shots folder", shots_dir, shots_id});

    for (size_t i = 0; i < files.size(); ++i) {
        for (size_t k = i + 1; k < files.size(); ++k) {
            const FileIdentity& a = files[i].id;
            if (a.device_file || !a.same(files[k].id)) continue;
            error = std::string(files[i].what) + " and " + files[k].what +
                    " are the same file: " + shown(files[k].path);
            return false;
        }
    }

    std::error_code ec;
    const size_t outputs = files.size() - (takes_shots ? 1 : 0);
    auto outputs_writable = [&] {
        for (size_t i = 1; i < outputs; ++i) {
            // The shots folder, made first, is checked on its own.
            bool in_shots = takes_shots &&
                            identity(fs::absolute(files[i].path, ec).parent_path()).same(shots_id);
            if (!output_writable(files[i], in_shots, error)) return false;
        }
        return true;
    };
    if (!takes_shots) return outputs_writable();

    // The shots folder: a folder (or one that can be made) that takes files.
    if (shots_id.exists && !fs::is_directory(shots_dir, ec)) {
        error = "cannot make the shots folder " + shown(shots_dir) +
                ": a file of that name is in the way";
        return false;
    }
    const fs::path holder = existing_folder(shots_dir);
    if (!fs::is_directory(holder, ec)) {
        error = "cannot make the shots folder " + shown(shots_dir) + ": " + shown(holder.string()) +
                " is a file";
        return false;
    }
    std::string why;
    if (!folder_takes_files(holder, why)) {
        error = "cannot write shots to " + shown(shots_dir) + ": " + why;
        return false;
    }
    long name_max = ::pathconf(holder.c_str(), _PC_NAME_MAX);
    const size_t longest = longest_shot_name(name_max > 0 ? size_t(name_max) : 255);

    // A trace, a sound or the script where a shot would replace it.
    for (const Target& t : files) {
        if (&t == &files.back()) break;
        fs::path absolute = fs::absolute(t.path, ec);
        if (!identity(absolute.parent_path()).same(shots_id)) continue;
        std::string name = absolute.filename().string();
        bool taken = shot_file_name(name);
        if (&t == &files.front()) {
            // The script only under the name of a shot it takes.
            taken = false;
            for (const ScriptCommand& c : script.commands)
                taken |= c.action == ScriptAction::shot && std::string(c.text) + ".png" == name;
        }
        if (taken) {
            error = std::string(t.what) + " " + shown(t.path) +
                    " is in the shots folder under a name a shot could take";
            return false;
        }
    }

    for (const ScriptCommand& c : script.commands) {
        if (c.action == ScriptAction::shot && c.text.size() > longest) {
            error = shown(options.script_path) + ": line " + std::to_string(c.line) +
                    ": the shot name " + shown_quoted(c.text) +
                    " is too long for the shots folder (at most " + std::to_string(longest) +
                    " characters)";
            return false;
        }
    }
    return outputs_writable();
}

}  // namespace vmf
