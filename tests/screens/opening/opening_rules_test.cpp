/*
 * Checks the opening screen's decisions without drawing anything: which settings a key leaves
 * behind, which area a pixel belongs to, and what a hit does. Keys go straight into
 * apply_opening_key. A click takes two steps, opening_hit turning a position into an OpeningHit
 * and apply_opening_click acting on that hit, and the two are tested apart. Both apply functions
 * change a SessionState in place and return the next screen, or nullopt to stay. settings_of
 * reduces that state to the fields the tests compare.
 */
#include "screens/opening/opening_rules.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

namespace vmf {

// Stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, which searches the namespace of OpeningHit but not an unnamed one inside it.
static void PrintTo(const OpeningHit& h, std::ostream* os) {
    // Indexed by the numeric value of the area, so the names must keep the order of the
    // enumerators and grow with them.
    static const char* const names[] = {"none",  "left box", "right box", "note range box",
                                        "BEGIN", "HELP",     "EXIT"};
    *os << names[static_cast<int>(h.area)];
    if (h.row) *os << " row " << h.row;
}

namespace {

// --- keys ---

struct Settings {
    // In the key cases this is 4 * clef_mode + key_family + 1, so 1 to 12: family 3 with clef 2
    // gives 12.
    int selection_index;
    int key_family;
    int clef_mode;
    // One more than the highest number of accidentals allowed: digit 3 stores 4, and digit 0
    // stores 1.
    int accidental_choices;
    // Tells apart two settings that both store 8 choices, "7" and "X" for no limit. It is empty
    // until a key or click sets it.
    std::string limit_marker;
    NoteRange note_range;
    bool operator==(const Settings&) const = default;
};

Settings settings_of(const SessionState& s) {
    // Filled by position, so this order must match the members of Settings; two swapped ints would
    // still compile.
    return {s.selection_index,    s.key_family,   s.clef_mode,
            s.accidental_choices, s.limit_marker, s.note_range};
}

void PrintTo(const Settings& s, std::ostream* os) {
    *os << "{index " << s.selection_index << ", family " << s.key_family << ", clef " << s.clef_mode
        << ", choices " << s.accidental_choices << ", marker \"" << s.limit_marker << "\", range "
        << s.note_range.top << ".." << s.note_range.bottom << "}";
}

struct KeyCase {
    const char* name;
    std::string keys;  // last characters, as the wait hands them on
    Settings after;
};
// Cases print as their names, not as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const NoteRange kTreble{1, 19};
const NoteRange kBass{13, 31};
// Runs from the top of the treble range to the bottom of the bass range; those two overlap from 13
// to 19.
const NoteRange kBoth{1, 31};

// From the settings at start-up: index 1, key of C, treble, no limit, no marker.
const KeyCase kKeyCases[] = {
    {"UpFromTheStartWrapsToTwelve", "H", {12, 3, 2, 8, "X", kBoth}},
    {"DownFromTwelveReturnsToOne", "HP", {1, 0, 0, 8, "X", kTreble}},
    {"DownWalksTheFamiliesThenTheClef", "PPPP", {5, 0, 1, 8, "X", kBass}},
    {"DownTwelveTimesComesRound", std::string(12, 'P'), {1, 0, 0, 8, "X", kTreble}},
    {"UpThenUpAgain", "HH", {11, 2, 2, 8, "X", kBoth}},
    {"DigitZeroAllowsNoAccidentals", "P0", {2, 1, 0, 1, "0", kTreble}},
    {"DigitThree", "P3", {2, 1, 0, 4, "3", kTreble}},
    {"DigitSeven", "P7", {2, 1, 0, 8, "7", kTreble}},
    {"DigitEightMeansNoLimit", "P38", {2, 1, 0, 8, "X", kTreble}},
    {"DigitNineChangesNothing", "P39", {2, 1, 0, 4, "3", kTreble}},
    {"DigitUnderKeyOfCStillLimits", "5", {1, 0, 0, 6, "5", kTreble}},
    {"ChoosingAFamilyClearsTheLimit", "P3P", {3, 2, 0, 8, "X", kTreble}},
    {"RightAfterXShowsZero", "PM", {2, 1, 0, 1, "0", kTreble}},
    {"LeftAfterZeroShowsSeven", "P0K", {2, 1, 0, 8, "7", kTreble}},
    {"RightCyclesBackToSeven", "P" + std::string(8, 'M'), {2, 1, 0, 8, "7", kTreble}},
    {"LeftFromNoLimitShowsSix", "PK", {2, 1, 0, 7, "6", kTreble}},
    {"SmallLettersMeanNothing", "phmk", {1, 0, 0, 8, "", kTreble}},
    {"OtherKeysMeanNothing", "x ?\t", {1, 0, 0, 8, "", kTreble}},
};

class OpeningKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(OpeningKeys, LeaveTheSettings) {
    SessionState s;
    for (char key : GetParam().keys) {
        // None of these keys may leave the screen. The key is shown as a number because a tab
        // would be unreadable in a message.
        EXPECT_EQ(apply_opening_key(s, key), std::nullopt) << "key " << int(key);
    }
    // Compared once, after the whole sequence. For "P39", P moves to index 2, 3 stores 4 choices
    // with marker "3", and 9 leaves both alone.
    EXPECT_EQ(settings_of(s), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Sequences, OpeningKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpeningKey, EnterBeginsPracticeAndEscEnds) {
    SessionState s;
    EXPECT_EQ(apply_opening_key(s, '\r'), ScreenId::practice);
    EXPECT_EQ(apply_opening_key(s, '\x1b'), ScreenId::end);
}

// The reset happens even for keys that change nothing else, such as '9' and 'p'. Only 'P' ends on
// another clef here: index 8 becomes 9, the first entry for both clefs.
TEST(OpeningKey, EveryKeyPutsTheRangeBackToTheMarkedClef) {
    struct {
        char key;
        NoteRange range;
    } const cases[] = {{'0', kBass}, {'9', kBass}, {'P', kBoth},  {'H', kBass},   {'M', kBass},
                       {'K', kBass}, {'p', kBass}, {'\r', kBass}, {'\x1b', kBass}};
    for (const auto& c : cases) {
        // A fresh state for each key, since 'P' and 'H' move the selection that the next case
        // starts from.
        SessionState s;
        s.selection_index = 8;  // flat and sharp keys, bass clef
        s.key_family = flat_and_sharp_keys;
        s.clef_mode = bass_clef_mode;
        s.note_range = {20, 24};  // made on the note range screen
        apply_opening_key(s, c.key);
        EXPECT_EQ(s.note_range, c.range) << "key " << int(c.key);
    }
}

// --- clicks ---

struct ClickCase {
    int x, y;
    OpeningHit hit;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << "click at " << c.x << ", " << c.y; }

constexpr OpeningHit kNone{};
constexpr OpeningHit left(int row) { return {OpeningArea::left_box, row}; }
constexpr OpeningHit right(int row) { return {OpeningArea::right_box, row}; }
// The fourth right box has an area of its own but still reports its row, unlike the commands,
// which carry row 0.
constexpr OpeningHit kRange{OpeningArea::note_range_box, 4};
constexpr OpeningHit kBegin{OpeningArea::begin, 0};
constexpr OpeningHit kHelp{OpeningArea::help, 0};
constexpr OpeningHit kExit{OpeningArea::exit, 0};

// Edges are tested in pairs, the last pixel inside and the first outside. A box reacts only within
// its outline: for the first one x 40 to 75 and y 97 to 110 count.
const ClickCase kClickCases[] = {
    // first left box, drawn (38, 95)-(78, 112): its corners inside, its outline and the gap
    {40, 97, left(1)},
    {75, 110, left(1)},
    {39, 100, kNone},
    {57, 96, kNone},
    {38, 95, kNone},
    {76, 100, kNone},
    {57, 111, kNone},
    {57, 112, kNone},
    // the other left boxes, 56 lines apart
    {57, 153, left(2)},
    {57, 166, left(2)},
    {57, 152, kNone},
    {57, 209, left(3)},
    {57, 265, left(4)},
    {57, 278, left(4)},
    {57, 279, kNone},
    {57, 130, kNone},
    // the right boxes
    {328, 97, right(1)},
    {363, 110, right(1)},
    {327, 100, kNone},
    {364, 100, kNone},
    {345, 160, right(2)},
    {345, 222, right(3)},
    {345, 223, kNone},
    {328, 265, kRange},
    {363, 278, kRange},
    {345, 264, kNone},
    {345, 279, kNone},
    // the strip right of the box columns has no boxes
    {620, 100, kNone},
    {640 - 1, 105, kNone},
    // BEGIN, drawn (8, 318)-(78, 338)
    {9, 319, kBegin},
    {75, 336, kBegin},
    {8, 325, kNone},
    {76, 325, kNone},
    {40, 318, kNone},
    {40, 337, kNone},
    // HELP, drawn (250, 318)-(320, 338): the area starts left of the outline and stops 3 lines
    // higher
    {248, 319, kHelp},
    {319, 333, kHelp},
    {247, 325, kNone},
    {320, 325, kNone},
    {280, 334, kNone},
    {280, 336, kNone},
    // EXIT, drawn (492, 318)-(562, 338)
    {492, 319, kExit},
    {560, 336, kExit},
    {491, 325, kNone},
    {561, 325, kNone},
    {520, 337, kNone},
    // where the pointer is put when the screen is drawn
    {250, 270, kNone},
    {0, 0, kNone},
};

class OpeningClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(OpeningClicks, HitTheirArea) {
    const ClickCase& c = GetParam();
    EXPECT_EQ(opening_hit(c.x, c.y), c.hit) << "at " << c.x << ", " << c.y;
}

INSTANTIATE_TEST_SUITE_P(Positions, OpeningClicks, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) {
                             // Test names are built from the position, so a position may appear
                             // only once in the table and may not be negative, as a minus sign is
                             // not valid in a name.
                             return "At" + std::to_string(info.param.x) + "_" +
                                    std::to_string(info.param.y);
                         });

// The box columns as one repeating pattern: u = (x - 39) mod 288 and
// v = (y - 96) mod 56 (remainders of negative numbers negative), v less 96 on
// the command row; a box when 0 < u < 37 and 0 < v < 15.
OpeningHit box_by_pattern(int x, int y) {
    int u = (x - 39) % 288;
    int v = (y - 96) % 56;
    if (y > 280 && x > 38) v -= 96;
    if (!(u > 0 && u < 37 && v > 0 && v < 15)) return kNone;
    // y - v is the line where the pattern cell starts: 96, 152, 208 or 264. Divided by 56 these
    // give 1.71 to 4.71, so rounding down yields rows 1 to 4.
    int row = static_cast<int>(std::floor((y - v) / 56.0));
    // x - u is 39, 327 or 615, which gives 0.63, 1.63 or 2.64 and rounds to column 1, 2 or 3. For
    // example, (345, 160) has u = 18 and v = 8 and comes out as row 2 of column 2.
    int column = static_cast<int>(std::nearbyint((x - u + 140) / 286.0));
    if (column == 1) return left(row);
    if (column == 2) return row == 4 ? kRange : right(row);
    return kNone;  // the strip x >= 616
}

TEST(OpeningClick, TheBoxAreasFollowTheRepeatingPattern) {
    for (int y = 0; y < 350; ++y) {
        for (int x = 0; x < 640; ++x) {
            OpeningHit hit = opening_hit(x, y);
            bool command = hit.area == OpeningArea::begin || hit.area == OpeningArea::help ||
                           hit.area == OpeningArea::exit;
            // The pattern describes only the boxes, so command hits are left to kClickCases.
            if (command) continue;
            // ASSERT stops at the first wrong pixel; otherwise one shifted edge could report
            // thousands of failures.
            ASSERT_EQ(hit, box_by_pattern(x, y)) << "at " << x << ", " << y;
        }
    }
}

// --- what a click does to the choices ---

class OpeningClickChoices : public ::testing::Test {
protected:
    OpeningClickChoices() {
        s.selection_index = 10;  // flat keys, both clefs, limited to 2, custom range
        s.key_family = flat_keys;
        s.clef_mode = both_clefs_mode;
        s.accidental_choices = 3;
        s.limit_marker = "2";
        s.note_range = kCustom;
    }
    // Differs from all three clef defaults at both ends, so a range that was reset cannot pass for
    // one that was kept.
    static constexpr NoteRange kCustom{7, 22};
    SessionState s;
};

TEST_F(OpeningClickChoices, LeftBoxChoosesTheFamilyWithoutLimitAndKeepsTheRange) {
    EXPECT_EQ(apply_opening_click(s, left(2)), std::nullopt);
    EXPECT_EQ(s.key_family, sharp_keys);
    EXPECT_EQ(s.accidental_choices, 8);
    EXPECT_EQ(s.limit_marker, "X");
    EXPECT_EQ(s.clef_mode, both_clefs_mode);
    EXPECT_EQ(s.note_range, kCustom);
}

TEST_F(OpeningClickChoices, TopRightBoxesChooseTheClefAndItsRange) {
    const NoteRange defaults[] = {kTreble, kBass, kBoth};
    for (int row = 1; row <= 3; ++row) {
        // Puts the custom range back so that each row has to replace it, not just the first.
        s.note_range = kCustom;
        EXPECT_EQ(apply_opening_click(s, right(row)), std::nullopt);
        EXPECT_EQ(s.clef_mode, row - 1);
        EXPECT_EQ(s.note_range, defaults[row - 1]) << "row " << row;
        EXPECT_EQ(s.key_family, flat_keys);
        EXPECT_EQ(s.accidental_choices, 3);
        EXPECT_EQ(s.limit_marker, "2");
    }
}

TEST_F(OpeningClickChoices, SelectNoteRangePlacesThePointerForThatScreen) {
    EXPECT_EQ(apply_opening_click(s, kRange), ScreenId::note_range);
    EXPECT_EQ(s.range_pointer_x, 330);
    EXPECT_EQ(s.range_pointer_y, 185);
    EXPECT_EQ(s.clef_mode, both_clefs_mode);
}

TEST_F(OpeningClickChoices, CommandsLeaveTheScreenAndKeepTheChoices) {
    EXPECT_EQ(apply_opening_click(s, kBegin), ScreenId::practice);
    EXPECT_EQ(apply_opening_click(s, kHelp), ScreenId::main_help);
    EXPECT_EQ(apply_opening_click(s, kExit), ScreenId::end);
    // The Enter key differs: it also begins practice, but first resets the range to that of the
    // clef.
    EXPECT_EQ(s.note_range, kCustom) << "BEGIN with the mouse keeps a custom range";
    EXPECT_EQ(s.accidental_choices, 3);
}

TEST_F(OpeningClickChoices, NothingHitChangesNothing) {
    SessionState before = s;
    EXPECT_EQ(apply_opening_click(s, kNone), std::nullopt);
    EXPECT_EQ(settings_of(s), settings_of(before));
}

}  // namespace
}  // namespace vmf
