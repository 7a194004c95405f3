#include "frame/trace.h"

namespace vmf {

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    failed_ = false;
    return file_ != nullptr;
}

void Trace::emit(const char* event, nlohmann::ordered_json fields) {
    if (!file_) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["t"] = clock_ ? clock_() : 0.0;
    line["event"] = event;
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) line[key] = value;
    }
    std::string text = line.dump();
    text += '\n';
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
    // Each line reaches the file when its event happens, so that a reader can
    // follow a running program and a kill loses nothing already traced.
    flush();
}

void Trace::flush() {
    if (file_ && std::fflush(file_) != 0) failed_ = true;
}

bool Trace::close() {
    if (!file_) return !failed_;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace vmf
