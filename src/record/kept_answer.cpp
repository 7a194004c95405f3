#include "record/kept_answer.h"

#include <array>
#include <chrono>

#include <nlohmann/json.hpp>

namespace vmf {

namespace {

constexpr std::array<const char*, 2> kClefWords{"bass", "treble"};  // by Clef value
constexpr std::array<const char*, 3> kKeyKindWords{"sharp", "flat", "c"};
constexpr std::array<const char*, 4> kKeyFamilyWords{"c", "sharp", "flat", "flat_and_sharp"};
constexpr std::array<const char*, 3> kClefModeWords{"treble", "bass", "both"};

template <size_t N>
const char* word_of(const std::array<const char*, N>& words, int value) {
    return value >= 0 && size_t(value) < N ? words[size_t(value)] : "";
}

template <size_t N>
bool value_of(const std::array<const char*, N>& words, const nlohmann::json& j, int& value) {
    if (!j.is_string()) return false;
    for (size_t i = 0; i < N; ++i) {
        if (j.get_ref<const std::string&>() == words[i]) {
            value = int(i);
            return true;
        }
    }
    return false;
}

// The card's " " for no accidental is kept as "", and a key name's padding
// blank is dropped.
std::string without_blanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

bool is_accidental(const std::string& text) { return text.empty() || text == "#" || text == "b"; }

bool is_letter(const std::string& text) {
    return text.size() == 1 && text[0] >= 'A' && text[0] <= 'G';
}

}  // namespace

std::optional<int> days_from_date(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int digits[10] = {};
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        digits[i] = text[i] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const unsigned month = unsigned(digits[5] * 10 + digits[6]);
    const unsigned day = unsigned(digits[8] * 10 + digits[9]);
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    if (!date.ok()) return std::nullopt;
    return int(std::chrono::sys_days(date).time_since_epoch().count());
}

const char* clef_word(int clef) { return word_of(kClefWords, clef); }
const char* key_kind_word(int key_kind) { return word_of(kKeyKindWords, key_kind); }
const char* key_family_word(int family) { return word_of(kKeyFamilyWords, family); }
const char* clef_mode_word(int clef_mode) { return word_of(kClefModeWords, clef_mode); }

KeptAnswer kept_answer(const SessionState& s, const JudgedAnswer& judged, std::string time,
                       std::string player) {
    KeptAnswer a;
    a.time = std::move(time);
    a.player = std::move(player);
    a.clef = s.card_clef;
    a.position = s.card_position;
    a.step = s.card_step;
    a.key_kind = s.card_key_kind;
    a.sharps = s.card_sharps;
    a.flats = s.card_flats;
    a.key_name = without_blanks(s.key_name);
    a.letter = s.card_letter;
    a.accidental = without_blanks(s.card_accidental);
    a.answer_letter = without_blanks(judged.letter);
    a.answer_accidental = without_blanks(judged.accidental);
    a.right = judged.right;
    a.answer_ms = int64_t(judged.answer_seconds * 1000 + 0.5);
    a.by = judged.by;
    a.selection_index = s.selection_index;
    a.key_family = s.key_family;
    a.clef_mode = s.clef_mode;
    a.accidental_choices = s.accidental_choices;
    a.note_range = s.note_range;
    return a;
}

std::string answer_line(const KeptAnswer& a) {
    nlohmann::ordered_json j;
    j["time"] = a.time;
    j["player"] = a.player;
    j["clef"] = clef_word(a.clef);
    j["position"] = a.position;
    j["step"] = a.step;
    j["key_kind"] = key_kind_word(a.key_kind);
    j["sharps"] = a.sharps;
    j["flats"] = a.flats;
    j["key_name"] = a.key_name;
    j["letter"] = a.letter;
    j["accidental"] = a.accidental;
    j["answer_letter"] = a.answer_letter;
    j["answer_accidental"] = a.answer_accidental;
    j["right"] = a.right;
    j["answer_ms"] = a.answer_ms;
    j["by"] = a.by;
    j["selection_index"] = a.selection_index;
    j["key_family"] = key_family_word(a.key_family);
    j["clef_mode"] = clef_mode_word(a.clef_mode);
    j["accidental_choices"] = a.accidental_choices;
    j["note_range"] = {a.note_range.top, a.note_range.bottom};
    // Replace, not throw, should a name ever carry a byte that is not UTF-8.
    std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    return line;
}

bool parse_answer_line(std::string_view line, KeptAnswer& a) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return false;
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    auto number = [&](const char* key, auto& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        out = it->get<std::remove_reference_t<decltype(out)>>();
        return true;
    };
    auto flag = [&](const char* key, bool& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_boolean()) return false;
        out = it->get<bool>();
        return true;
    };
    auto word = [&](const char* key, const auto& words, int& out) {
        auto it = j.find(key);
        return it != j.end() && value_of(words, *it, out);
    };
    // What the report needs must be there and make sense.
    if (!text("time", a.time) || !days_from_date(a.time) || !word("clef", kClefWords, a.clef) ||
        !number("position", a.position) || a.position < 1 || a.position > 31 ||
        !text("letter", a.letter) || !is_letter(a.letter) || !text("accidental", a.accidental) ||
        !is_accidental(a.accidental) || !text("key_name", a.key_name) || !flag("right", a.right) ||
        !number("answer_ms", a.answer_ms) || a.answer_ms < 0)
        return false;
    // The rest is read when it is there.
    KeptAnswer defaults;
    a.player.clear();
    a.answer_letter.clear();
    a.answer_accidental.clear();
    a.by.clear();
    a.step = defaults.step;
    a.key_kind = defaults.key_kind;
    a.sharps = a.flats = 0;
    a.selection_index = defaults.selection_index;
    a.key_family = defaults.key_family;
    a.clef_mode = defaults.clef_mode;
    a.accidental_choices = defaults.accidental_choices;
    a.note_range = defaults.note_range;
    text("player", a.player);
    number("step", a.step);
    word("key_kind", kKeyKindWords, a.key_kind);
    number("sharps", a.sharps);
    number("flats", a.flats);
    text("answer_letter", a.answer_letter);
    text("answer_accidental", a.answer_accidental);
    text("by", a.by);
    number("selection_index", a.selection_index);
    word("key_family", kKeyFamilyWords, a.key_family);
    word("clef_mode", kClefModeWords, a.clef_mode);
    number("accidental_choices", a.accidental_choices);
    if (auto it = j.find("note_range"); it != j.end() && it->is_array() && it->size() == 2 &&
                                        (*it)[0].is_number_integer() &&
                                        (*it)[1].is_number_integer()) {
        a.note_range = {(*it)[0].get<int>(), (*it)[1].get<int>()};
    }
    return true;
}

}  // namespace vmf
