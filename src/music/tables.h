// The constant tables of note letters, key names and key tonics, kept as the
// 1-based strings they have always been, and the one accessor that reads them.
#pragma once

#include <string_view>

namespace vmf {

// Letter i (1..21) is character i; the final blank is never read as a letter.
inline constexpr std::string_view kLetterTable = "FEDCBAGFEDCBAGFEDCBAG ";
// Key name and tonic for n sharps or flats: 2 characters from index 2n + 1.
inline constexpr std::string_view kSharpKeyNames = "C G D A E B F#C#";
inline constexpr std::string_view kSharpKeyTonics = "0007020904110601";
inline constexpr std::string_view kFlatKeyNames = "C F BbEbAbDbGbCb";
inline constexpr std::string_view kFlatKeyTonics = "0005100308010611";
// Index 1 none, 2 sharp, 3 flat.
inline constexpr std::string_view kAccidentalMarks = " #b";

// `length` characters of `table` from the 1-based `index`.
constexpr std::string_view table_text(std::string_view table, int index, int length) {
    return table.substr(static_cast<size_t>(index - 1), static_cast<size_t>(length));
}

// The two-digit number at 1-based `index` (the tonic tables).
constexpr int table_number(std::string_view table, int index) {
    std::string_view digits = table_text(table, index, 2);
    return (digits[0] - '0') * 10 + (digits[1] - '0');
}

}  // namespace vmf
