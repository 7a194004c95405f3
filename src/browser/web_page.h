// The page around the web edition (WebAssembly build only): its query string,
// files fetched from beside it, and the elements the program writes into:
// the title line, <pre id="trace"> and <pre id="shot-NAME">.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "values/name_system.h"

namespace vmf::web_page {

// The query string's parameters in order, decoded: "?T60&seed=5" gives
// {"T60", ""}, {"seed", "5"}; a parameter without "=" has no value.
struct Parameter {
    std::string name;
    std::optional<std::string> value;
};
std::vector<Parameter> query_parameters();

// A file from beside the page (same origin only), as text; nothing, with a
// message, when it cannot be fetched.
std::optional<std::string> fetch_text(const std::string& name, std::string& error);

// The trace lines the program writes to this path appear in <pre id="trace">
// as they are written.
inline constexpr const char* kTraceDevice = "/dev/page-trace";
void attach_trace_device();

// <pre id="ID"> (made at the end of the page when missing) gets the text.
void show_text(const std::string& id, const std::string& text);
// The same, with the bytes in base64.
void show_base64(const std::string& id, const std::string& bytes);
// The words on the title line above the picture.
void set_title_line(const std::string& text);
// document.title.
void set_document_title(const std::string& text);
// The page's plain screen for a program that has ended, with its control to
// start again, in place of the picture.
void show_ended();
// The answer pad's labels (where the page has one): each box's letter, its
// sharp and its flat in the player's names, as the picture's answer row names
// them, a name that is the natural's with "#" or "b" after it shown with the
// sharp or flat sign.
void name_answer_pad(NameSystem names);

}  // namespace vmf::web_page
