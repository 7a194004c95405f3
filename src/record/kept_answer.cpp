/*
 * Turns a judged answer into one line of JSON and reads such lines back. kept_answer gathers the
 * session's card and settings with the judgement, and answer_line writes them; practice_end_line
 * writes an event line into the same format. Reading goes through AnswerReader, which fills the
 * caller's KeptAnswer while the parser runs and notes which required fields arrived in good form,
 * and read_record_line then sorts the line into answer, event or neither. The word tables serve
 * both directions, so a field's writer and reader must change together.
 */
#include "record/kept_answer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace vmf {

namespace {

constexpr std::array<const char*, 2> kClefWords{"bass", "treble"};  // by Clef value
// In these tables a word's place is the value it stands for; moving a word changes what lines
// already written mean.
constexpr std::array<const char*, 3> kKeyKindWords{"sharp", "flat", "c"};
constexpr std::array<const char*, 4> kKeyFamilyWords{"c", "sharp", "flat", "flat_and_sharp"};
constexpr std::array<const char*, 3> kClefModeWords{"treble", "bass", "both"};

template <size_t N>
const char* word_of(const std::array<const char*, N>& words, int value) {
    // A value outside the table is written as an empty word, which value_of does not find when the
    // line is read back.
    return value >= 0 && size_t(value) < N ? words[size_t(value)] : "";
}

template <size_t N>
bool value_of(const std::array<const char*, N>& words, std::string_view text, int& value) {
    // Without a match the value is left untouched, so a field that was reset beforehand keeps its
    // default.
    for (size_t i = 0; i < N; ++i) {
        if (text == words[i]) {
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

// Empty is accepted because that is how a natural note is written to the record.
bool is_accidental(const std::string& text) { return text.empty() || text == "#" || text == "b"; }

bool is_letter(const std::string& text) {
    return text.size() == 1 && text[0] >= 'A' && text[0] <= 'G';
}

}  // namespace

// Only the first ten characters are read, as YYYY-MM-DD, so a time of day may follow in any form.
// The result counts days from the Unix epoch and is negative before it.
std::optional<int> days_from_date(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int digits[10] = {};
    // Places 4 and 7 hold the hyphens and are left out.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        digits[i] = text[i] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const unsigned month = unsigned(digits[5] * 10 + digits[6]);
    const unsigned day = unsigned(digits[8] * 10 + digits[9]);
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    // The digits alone would let 30 February or month 13 through; the calendar check refuses them.
    if (!date.ok()) return std::nullopt;
    return int(std::chrono::sys_days(date).time_since_epoch().count());
}

const char* clef_word(int clef) { return word_of(kClefWords, clef); }
const char* key_kind_word(int key_kind) { return word_of(kKeyKindWords, key_kind); }
const char* key_family_word(int family) { return word_of(kKeyFamilyWords, family); }
const char* clef_mode_word(int clef_mode) { return word_of(kClefModeWords, clef_mode); }

// The card and settings are read from the session as it stands, so this must run before the
// session moves on to another card.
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
    a.answer_ms = answer_ms_of(judged.answer_seconds);
    a.by = judged.by;
    a.focused = judged.focused;
    a.selection_index = s.selection_index;
    a.key_family = s.key_family;
    a.clef_mode = s.clef_mode;
    a.accidental_choices = s.accidental_choices;
    a.note_range = s.note_range;
    return a;
}

std::string answer_line(const KeptAnswer& a) {
    // The ordered variant writes the fields in the order they are set here; the plain json type
    // would sort them by name.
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
    // Written only when true; the reader takes a line without it as not focused.
    if (a.focused) j["focus"] = true;
    // Replace, not throw, should a name ever carry a byte that is not UTF-8.
    std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    return line;
}

std::string practice_end_line(const PracticeSummary& summary, std::string time,
                              std::string player) {
    nlohmann::ordered_json j;
    j["time"] = std::move(time);
    j["player"] = std::move(player);
    // This field is what makes the reader class the line as an event rather than an answer.
    j["event"] = "practice_end";
    j["cards"] = summary.cards;
    j["right"] = summary.right;
    j["median_ms"] = summary.median_ms;
    j["practise_next"] = summary.practise_next;
    // A plan of 0 is left out of the line.
    if (summary.planned_cards > 0) j["planned_cards"] = summary.planned_cards;
    if (summary.planned_minutes > 0) j["planned_minutes"] = summary.planned_minutes;
    std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    return line;
}

namespace {

// Each enumerator also serves as a bit number in the reader's mask, so there must be no more of
// them than an unsigned has bits.
enum class Field {
    unknown,
    event,
    time,
    player,
    clef,
    position,
    step,
    key_kind,
    sharps,
    flats,
    key_name,
    letter,
    accidental,
    answer_letter,
    answer_accidental,
    right,
    answer_ms,
    by,
    selection_index,
    key_family,
    clef_mode,
    accidental_choices,
    note_range,
    focus,
};

Field field_named(std::string_view key) {
    // Built once, at the first call. The keys are views of string literals, which live as long as
    // the program.
    static const std::unordered_map<std::string_view, Field> fields{
        {"time", Field::time},
        {"event", Field::event},
        {"player", Field::player},
        {"clef", Field::clef},
        {"position", Field::position},
        {"step", Field::step},
        {"key_kind", Field::key_kind},
        {"sharps", Field::sharps},
        {"flats", Field::flats},
        {"key_name", Field::key_name},
        {"letter", Field::letter},
        {"accidental", Field::accidental},
        {"answer_letter", Field::answer_letter},
        {"answer_accidental", Field::answer_accidental},
        {"right", Field::right},
        {"answer_ms", Field::answer_ms},
        {"by", Field::by},
        {"selection_index", Field::selection_index},
        {"key_family", Field::key_family},
        {"clef_mode", Field::clef_mode},
        {"accidental_choices", Field::accidental_choices},
        {"note_range", Field::note_range},
        {"focus", Field::focus},
    };
    auto it = fields.find(key);
    // A name not in the table is no error: its value is read and ignored, so lines with further
    // fields can still be answers.
    return it == fields.end() ? Field::unknown : it->second;
}

constexpr unsigned bit(Field f) { return 1u << unsigned(f); }

// Reads a line event by event straight into the answer, without building a
// document: a record of 100,000 answers is read many times faster so.
class AnswerReader : public nlohmann::json_sax<nlohmann::json> {
public:
    // The caller may pass the same answer for line after line, so every optional field is reset
    // here, or a line without it would inherit the previous one's. The required fields are not
    // reset, since complete() refuses a line that did not set them.
    explicit AnswerReader(KeptAnswer& a) : a_(a) {
        const KeptAnswer defaults;
        a.player.clear();
        a.answer_letter.clear();
        a.answer_accidental.clear();
        a.by.clear();
        a.focused = false;
        a.step = defaults.step;
        a.key_kind = defaults.key_kind;
        a.sharps = a.flats = 0;
        a.selection_index = defaults.selection_index;
        a.key_family = defaults.key_family;
        a.clef_mode = defaults.clef_mode;
        a.accidental_choices = defaults.accidental_choices;
        a.note_range = defaults.note_range;
    }

    // The line is an answer when it was one object with what the report
    // needs, each of the right kind and making sense.
    bool complete() const {
        // The bits say that a field came with a usable value, not merely that its name was there.
        // A line with a negative answer_ms lacks that bit and is no answer.
        constexpr unsigned required = bit(Field::time) | bit(Field::clef) | bit(Field::position) |
                                      bit(Field::letter) | bit(Field::accidental) |
                                      bit(Field::key_name) | bit(Field::right) |
                                      bit(Field::answer_ms);
        return objects_ == 1 && (good_ & required) == required && !is_event();
    }
    // One object with an "event" and a time: a line of the record that is no answer.
    bool is_event() const {
        return objects_ == 1 && (good_ & bit(Field::event)) && (good_ & bit(Field::time));
    }

    const std::string& event() const { return event_; }

    // A null sets no bit, so it counts as a missing value for a required field and leaves an
    // optional one at its default.
    bool null() override { return value_done(); }
    bool boolean(bool v) override {
        if (at(Field::right)) {
            a_.right = v;
            good(Field::right);
        }
        if (at(Field::focus)) a_.focused = v;
        return value_done();
    }
    bool number_integer(number_integer_t v) override { return integer(int64_t(v)); }
    bool number_unsigned(number_unsigned_t v) override {
        // The parser reports whole numbers without a minus sign here; those beyond the signed
        // range are capped before the cast.
        return integer(v > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(v));
    }
    // Numbers with a fraction or exponent are passed over, so answer_ms given as 1200.0 does not
    // count as present.
    bool number_float(number_float_t, const string_t&) override { return value_done(); }
    bool binary(binary_t&) override { return value_done(); }
    bool string(string_t& v) override {
        // Strings inside a nested object or array are skipped; only the line's own fields are
        // taken.
        if (depth_ == 1) {
            switch (field_) {
                case Field::time:
                    // Only the date is checked, but the whole text is kept.
                    if (days_from_date(v)) good(Field::time), a_.time = std::move(v);
                    break;
                case Field::player: a_.player = std::move(v); break;
                case Field::event: good(Field::event), event_ = std::move(v); break;
                case Field::clef:
                    if (value_of(kClefWords, v, a_.clef)) good(Field::clef);
                    break;
                // For these three settings an unknown word keeps the default and does not spoil
                // the line, unlike an unknown clef.
                case Field::key_kind: value_of(kKeyKindWords, v, a_.key_kind); break;
                case Field::key_family: value_of(kKeyFamilyWords, v, a_.key_family); break;
                case Field::clef_mode: value_of(kClefModeWords, v, a_.clef_mode); break;
                case Field::key_name: a_.key_name = std::move(v), good(Field::key_name); break;
                case Field::letter:
                    if (is_letter(v)) good(Field::letter), a_.letter = std::move(v);
                    break;
                case Field::accidental:
                    if (is_accidental(v)) good(Field::accidental), a_.accidental = std::move(v);
                    break;
                case Field::answer_letter: a_.answer_letter = std::move(v); break;
                case Field::answer_accidental: a_.answer_accidental = std::move(v); break;
                case Field::by: a_.by = std::move(v); break;
                default: break;
            }
        }
        return value_done();
    }
    bool start_object(std::size_t) override {
        // Only an object at the outermost level is counted, so a line holding a bare value or an
        // array of objects leaves the count at 0 and is neither answer nor event.
        if (depth_ == 0) ++objects_;
        ++depth_;
        return true;
    }
    bool key(string_t& k) override {
        // Names inside a nested object are ignored; otherwise a nested "right" could pass for the
        // answer's own.
        if (depth_ == 1) field_ = field_named(k);
        return true;
    }
    bool end_object() override {
        // The depth drops first, so that value_done sees a nested object as one finished value of
        // the outer one.
        --depth_;
        return value_done();
    }
    bool start_array(std::size_t) override {
        // The test comes before the depth grows, while the array still counts as the field's
        // value; end_array mirrors this by lowering the depth first. Clearing drops numbers left
        // by an earlier note_range on the same line.
        if (at(Field::note_range)) range_.clear();
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        // Fewer or more than two numbers leave the default range in place.
        if (at(Field::note_range) && range_.size() == 2) a_.note_range = {range_[0], range_[1]};
        return value_done();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Returning false stops the parser, and sax_parse then reports failure without throwing.
        return false;
    }

private:
    void good(Field f) { good_ |= bit(f); }
    bool at(Field f) const { return depth_ == 1 && field_ == f; }
    // After a value at the top level the next key names the next field.
    bool value_done() {
        // Deeper values must leave the field alone: the numbers within note_range still need it
        // when the array ends.
        if (depth_ == 1) field_ = Field::unknown;
        return true;
    }
    bool integer(int64_t v) {
        // An array's numbers come in one level deeper. They are clamped, as a plain cast to int
        // could turn a huge number into a small one.
        if (depth_ == 2 && field_ == Field::note_range) {
            range_.push_back(int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
            return true;
        }
        if (depth_ != 1) return true;
        const int small = int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        switch (field_) {
            case Field::position:
                // The range test uses the unclamped value, and a position outside the two staves'
                // 1 to 31 leaves the bit unset.
                if (v >= 1 && v <= 31) good(Field::position), a_.position = small;
                break;
            case Field::answer_ms:
                // Kept in full 64 bits, so no clamped value is used here.
                if (v >= 0) good(Field::answer_ms), a_.answer_ms = v;
                break;
            case Field::step: a_.step = small; break;
            case Field::sharps: a_.sharps = small; break;
            case Field::flats: a_.flats = small; break;
            case Field::selection_index: a_.selection_index = small; break;
            case Field::accidental_choices: a_.accidental_choices = small; break;
            default: break;
        }
        return value_done();
    }

    KeptAnswer& a_;
    int depth_ = 0;
    int objects_ = 0;
    Field field_ = Field::unknown;
    // One bit per required field or event read in good form. A bit once set stays set, so after a
    // repeated field with a bad value the earlier good one still counts.
    unsigned good_ = 0;
    std::vector<int> range_;
    std::string event_;
};

}  // namespace

// The answer is filled during parsing, so its fields may have changed even when the result is not
// an answer; use them only after RecordLine::answer. The event's name is handed over only if the
// caller gave a place for it.
RecordLine read_record_line(std::string_view line, KeptAnswer& a, std::string* event) {
    AnswerReader reader(a);
    if (!nlohmann::json::sax_parse(line, &reader)) return RecordLine::not_answer;
    if (reader.is_event()) {
        if (event) *event = reader.event();
        return RecordLine::event;
    }
    return reader.complete() ? RecordLine::answer : RecordLine::not_answer;
}

// Event lines give false here, just as malformed ones do.
bool parse_answer_line(std::string_view line, KeptAnswer& a) {
    return read_record_line(line, a) == RecordLine::answer;
}

}  // namespace vmf
