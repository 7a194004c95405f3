#include "music/note_names.h"

#include <array>

namespace vmf {

namespace {

struct Names {
    char letter;
    const char* german;   // the natural note
    const char* solfege;  // fixed Do
};

constexpr std::array<Names, 7> kNames{{
    {'C', "C", "Do"},
    {'D', "D", "Re"},
    {'E', "E", "Mi"},
    {'F', "F", "Fa"},
    {'G', "G", "Sol"},
    {'A', "A", "La"},
    {'B', "H", "Si"},
}};

const Names* names_of(char letter) {
    for (const Names& n : kNames)
        if (n.letter == letter) return &n;
    return nullptr;
}

// German: B natural is H; a sharp adds "is" to the natural's name (His), a
// flat "es" to the letter, of which the vowels E and A keep only the "s" (Es,
// As); B flat is B.
std::string german_name(char letter, char accidental) {
    const std::string natural = names_of(letter)->german;
    if (accidental == '#') return natural + "is";
    if (accidental != 'b') return natural;
    if (letter == 'B') return "B";
    if (letter == 'E' || letter == 'A') return std::string(1, letter) + "s";
    return std::string(1, letter) + "es";
}

}  // namespace

std::optional<NameSystem> name_system_named(std::string_view word) {
    if (word == "letters") return NameSystem::letters;
    if (word == "german") return NameSystem::german;
    if (word == "solfege") return NameSystem::solfege;
    return std::nullopt;
}

const char* name_system_word(NameSystem system) {
    switch (system) {
        case NameSystem::german: return "german";
        case NameSystem::solfege: return "solfege";
        default: return "letters";
    }
}

std::string note_name(NameSystem system, std::string_view letter, std::string_view accidental) {
    if (letter.size() != 1 || !names_of(letter[0])) return {};
    const char mark = accidental.empty() ? ' ' : accidental[0];
    const std::string sign = mark == '#' || mark == 'b' ? std::string(1, mark) : std::string();
    switch (system) {
        case NameSystem::german: return german_name(letter[0], mark);
        case NameSystem::solfege: return names_of(letter[0])->solfege + sign;
        default: return std::string(letter) + sign;
    }
}

std::string key_name(NameSystem system, std::string_view english_key) {
    if (english_key.empty()) return {};
    return note_name(system, english_key.substr(0, 1), english_key.substr(1));
}

}  // namespace vmf
