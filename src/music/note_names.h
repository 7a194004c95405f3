// The notes and keys named in the player's own system of names. The cards keep
// their English letters ("A" to "G", " ", "#", "b"); these give what the
// player reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "values/name_system.h"

namespace vmf {

// "letters", "german" or "solfege"; nothing for another word.
std::optional<NameSystem> name_system_named(std::string_view word);
const char* name_system_word(NameSystem system);

// The note of a letter "A" to "G" with an accidental " " (or ""), "#" or "b":
// letters "F#", "Bb", "E"; German "Fis", "B", "H", "Es"; fixed Do "Fa#",
// "Sib", "Mi". An empty letter (an answer that hit no box) names nothing.
std::string note_name(NameSystem system, std::string_view letter, std::string_view accidental);

// A major key from its English name ("C", "C ", "F#", "Bb"): the name of its
// tonic, so German "Fis", "Es", "H", fixed Do "Reb".
std::string key_name(NameSystem system, std::string_view english_key);

}  // namespace vmf
