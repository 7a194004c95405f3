// The command line from outside: the tail's screen saver delay, and the whole
// list of words (options and tail), split at newlines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "frame/start_up.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vmf::parse_command_line(text);

    std::vector<std::string> words;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || text[i] == '\n') {
            words.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    const vmf::OptionsParse parsed = vmf::parse_options(words);
    if (parsed.ok()) {
        // The tail the program reads is what the options left over.
        (void)vmf::parse_command_line(parsed.options.command_tail);
    } else if (parsed.error.empty()) {
        __builtin_trap();
    }
    return 0;
}
