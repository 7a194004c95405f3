// A value from the command line or a file as a message shows it: on one line,
// with control characters escaped (\n, \x1b, \0) and anything longer than
// about sixty characters cut short with "...".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vmf {

inline constexpr size_t kShownLength = 60;

std::string shown(std::string_view value);
// The same in single quotes: 'value'.
std::string shown_quoted(std::string_view value);

}  // namespace vmf
