// Script files from outside: the parser either refuses a text with one message
// naming a line, or gives commands in the order of their times.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vmf::ScriptParse parsed = vmf::parse_script(text);
    if (!parsed.ok()) {
        if (parsed.error.rfind("line ", 0) != 0) __builtin_trap();
        if (!parsed.script.commands.empty()) __builtin_trap();
        return 0;
    }
    vmf::ScriptTime last = 0;
    for (const vmf::ScriptCommand& c : parsed.script.commands) {
        if (c.at < last || c.at > parsed.script.end) __builtin_trap();
        last = c.at;
        if (c.action == vmf::ScriptAction::key && c.text.empty()) __builtin_trap();
        if (c.action == vmf::ScriptAction::shot && !vmf::valid_shot_name(c.text)) __builtin_trap();
        if ((c.action == vmf::ScriptAction::press || c.action == vmf::ScriptAction::release) &&
            c.button != 1 && c.button != 2 && c.button != 4) {
            __builtin_trap();
        }
    }
    return 0;
}
