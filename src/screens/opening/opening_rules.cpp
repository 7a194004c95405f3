/*
 * Turns a click position into an area and applies clicks and keys to the session record, returning
 * a screen when the choice leaves this one. The two inputs work in opposite directions: a click
 * sets key_family or clef_mode directly, while a key changes selection_index and derives both from
 * it. The index must therefore be recomputed with selection_index_of after a click and before the
 * next key is applied.
 */
#include "screens/opening/opening_rules.h"

#include <string>

#include "frame/start_up.h"
#include "host/keys.h"

namespace vmf {

namespace {

// The hit areas, bounds inclusive, in pixels. The box columns repeat every 56
// lines; the commands sit on the bottom row.
struct HitArea {
    OpeningArea area;
    int row;
    int x1, x2, y1, y2;
};

constexpr int kBoxPitch = 56;

// No two areas overlap, so the order of the search does not matter. The fourth right box keeps the
// 56-line pitch (97 + 168 = 265) but has its own area, because it opens a screen instead of
// choosing a clef.
constexpr HitArea kHitAreas[] = {
    {OpeningArea::left_box, 1, 40, 75, 97 + 0 * kBoxPitch, 110 + 0 * kBoxPitch},
    {OpeningArea::left_box, 2, 40, 75, 97 + 1 * kBoxPitch, 110 + 1 * kBoxPitch},
    {OpeningArea::left_box, 3, 40, 75, 97 + 2 * kBoxPitch, 110 + 2 * kBoxPitch},
    {OpeningArea::left_box, 4, 40, 75, 97 + 3 * kBoxPitch, 110 + 3 * kBoxPitch},
    {OpeningArea::right_box, 1, 328, 363, 97 + 0 * kBoxPitch, 110 + 0 * kBoxPitch},
    {OpeningArea::right_box, 2, 328, 363, 97 + 1 * kBoxPitch, 110 + 1 * kBoxPitch},
    {OpeningArea::right_box, 3, 328, 363, 97 + 2 * kBoxPitch, 110 + 2 * kBoxPitch},
    {OpeningArea::note_range_box, 4, 328, 363, 265, 278},
    {OpeningArea::begin, 0, 9, 75, 319, 336},
    {OpeningArea::help, 0, 248, 319, 319, 333},  // Kept: 2 pixels left of the HELP box
    {OpeningArea::exit, 0, 492, 560, 319, 336},
};

// The limit as its digit: accidental_choices - 1.
std::string limit_digit(int accidental_choices) {
    return std::string(1, static_cast<char>('0' + accidental_choices - 1));
}

// The digit 7 also gives 8 choices; only the marker tells the two apart.
void no_limit(SessionState& s) {
    s.accidental_choices = 8;
    s.limit_marker = "X";
}

}  // namespace

OpeningHit opening_hit(int x, int y) {
    for (const HitArea& a : kHitAreas) {
        if (x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2) return {a.area, a.row};
    }
    return {};
}

int selection_index_of(const SessionState& s) { return 4 * s.clef_mode + s.key_family + 1; }

std::optional<ScreenId> apply_opening_click(SessionState& s, OpeningHit hit) {
    switch (hit.area) {
        case OpeningArea::left_box:
            // A new key family drops the limit but leaves clef and note range alone; a clef box
            // does the reverse, keeping the limit and resetting the range.
            s.key_family = hit.row - 1;
            no_limit(s);
            return std::nullopt;
        case OpeningArea::right_box:
            s.clef_mode = hit.row - 1;
            apply_clef_default_range(s);
            return std::nullopt;
        case OpeningArea::note_range_box:
            s.range_pointer_x = 330;
            s.range_pointer_y = 185;
            return ScreenId::note_range;
        case OpeningArea::begin: return ScreenId::practice;
        case OpeningArea::help: return ScreenId::main_help;
        case OpeningArea::exit: return ScreenId::end;
        case OpeningArea::none: break;
    }
    return std::nullopt;
}

std::optional<ScreenId> apply_opening_key(SessionState& s, char key) {
    if (key >= '0' && key <= '7') {
        s.accidental_choices = key - '0' + 1;
        s.limit_marker = std::string(1, key);
    } else if (key == '8') {
        no_limit(s);
    } else if (key == kDownScanCode) {
        // Four key families times three clefs make 12 combinations, and the index wraps at both
        // ends.
        s.selection_index = s.selection_index == 12 ? 1 : s.selection_index + 1;
        no_limit(s);
    } else if (key == kUpScanCode) {
        s.selection_index = s.selection_index == 1 ? 12 : s.selection_index - 1;
        no_limit(s);
    } else if (key == kRightScanCode) {
        // The choices wrap within 1 to 8, shown as 0 to 7. From "X", which stands at 8, Right goes
        // to 1 and shows "0", while Left goes to 7 and shows "6".
        s.accidental_choices = s.accidental_choices == 8 ? 1 : s.accidental_choices + 1;
        s.limit_marker = limit_digit(s.accidental_choices);
    } else if (key == kLeftScanCode) {
        s.accidental_choices = s.accidental_choices == 1 ? 8 : s.accidental_choices - 1;
        s.limit_marker = limit_digit(s.accidental_choices);
    }
    // This undoes selection_index_of: index 7 gives family 6 % 4 = 2 and clef 6 / 4 = 1. It runs
    // for unrecognised keys too, so an index outside 1 to 12 would spoil both choices.
    s.key_family = (s.selection_index - 1) % 4;
    s.clef_mode = (s.selection_index - 1) / 4;
    apply_clef_default_range(s);
    if (key == kEscKey[0]) return ScreenId::end;
    if (key == kEnterKey[0]) return ScreenId::practice;
    return std::nullopt;
}

}  // namespace vmf
