/*
 * Fills the practice and focus fields of a ReportSummary and draws them as one page. Counting
 * comes first: each practice end adds one to its day's slot in planned, which must already be
 * sized, with first_day and last_day set. The focus cards are taken from the card history in a
 * separate step. focus_page then reads only the summary, drawing the strip of days in the upper
 * part and the cards below it on a display of its own.
 */
#include "record/report_focus.h"

#include <algorithm>
#include <cmath>

#include "display/colour_numbers.h"
#include "display/display.h"
#include "music/focus.h"

namespace vmf {

namespace {

constexpr size_t kFocusNotesShown = 5;

// The strip of days: one slot a day across the page, a mark a practice.
constexpr int kStripLeft = 56;
constexpr int kStripRight = 631;
constexpr int kStripBottom = 120;
constexpr int kMarkSize = 6;
constexpr int kMarksShown = 12;  // at most so many marks a day; a count above them

void print_at(Display& d, int row, int column, int colour, std::string_view text) {
    d.set_colours(colour);
    d.set_text_cursor(row, column);
    d.print_text(text);
}

// Rounds to whole tenths before splitting, so a carry reaches the units: 1.96 becomes 20 tenths
// and prints "2.0".
std::string weight_text(double weight) {
    const int tenths = int(std::lround(weight * 10));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void draw_planned_days(Display& d, const ReportSummary& s) {
    print_at(d, 1, 2, kLightCyan, "PRACTICE PLANNED WITH --cards OR --minutes, A MARK EACH");
    const int days = int(s.planned.size());
    // Without days the heading stands alone; going on would divide by zero below.
    if (days == 0) return;
    const int across = kStripRight - kStripLeft + 1;
    const int width = std::max(1, across / days);
    // Slots are whole pixels wide, so the remainder is split between both sides: 30 days in 576
    // pixels give slots of 19 and a strip starting at 56 + 6 / 2 = 59.
    const int left = kStripLeft + (across - width * days) / 2;
    d.draw_line({float(kStripLeft - 4), float(kStripBottom + 1)},
                {float(kStripRight + 4), float(kStripBottom + 1)}, kGrey);
    // Narrow slots shrink the mark to keep two pixels free between days, but never below one
    // pixel.
    const int mark = std::min(kMarkSize, std::max(1, width - 2));
    for (int i = 0; i < days; ++i) {
        const int64_t n = s.planned[size_t(i)];
        const int x = left + i * width + (width - mark) / 2;
        if (n == 0) {
            d.plot_point({float(left + i * width + width / 2), float(kStripBottom)}, kDarkGrey);
            continue;
        }
        for (int64_t k = 0; k < std::min<int64_t>(n, kMarksShown); ++k) {
            // Marks stack upwards with a one-pixel gap: at full size the first fills rows 114 to
            // 119, the second 107 to 112.
            const int bottom = kStripBottom - 1 - int(k) * (mark + 1);
            d.fill_box({float(x), float(bottom - mark + 1)}, {float(x + mark - 1), float(bottom)},
                       kYellow);
        }
    }
    // Sums the real counts, so practices beyond the marks shown are included.
    int64_t total = 0;
    for (int64_t n : s.planned) total += n;
    print_at(d, 10, 2, kGrey, day_text(s.first_day));
    const std::string last = day_text(s.last_day);
    print_at(d, 10, 80 - int(last.size()), kGrey, last);
    const std::string count =
        std::to_string(total) + (total == 1 ? " practice" : " practices") + " ended as planned";
    print_at(d, 10, 40 - int(count.size()) / 2, kWhite, count);
}

void draw_focus_notes(Display& d, const ReportSummary& s) {
    print_at(d, 14, 2, kLightCyan, "FOCUS DWELLS ON");
    if (s.focus_notes.empty()) {
        print_at(d, 14, 19, kWhite, "nothing: no card was missed or slow lately");
        return;
    }
    for (size_t i = 0; i < s.focus_notes.size(); ++i) {
        const FocusNote& n = s.focus_notes[i];
        const int row = 15 + int(i);
        print_at(d, row, 4, kYellow, n.name);
        // The fixed column lines up the figures and leaves 20 characters for the name.
        print_at(d, row, 24, kWhite,
                 "weight " + weight_text(n.weight) + ", missed " + std::to_string(n.misses) +
                     " of " + std::to_string(n.seen));
    }
}

}  // namespace

void count_planned_practice(ReportSummary& s, const KeptAnswer& line) {
    const std::optional<int> day = days_from_date(line.date());
    if (!day || *day < s.first_day || *day > s.last_day) return;
    // The slot is checked against the vector itself, since planned may be shorter than the range
    // of days.
    if (size_t(*day - s.first_day) < s.planned.size()) ++s.planned[size_t(*day - s.first_day)];
}

bool has_focus_page(const ReportSummary& s) {
    return s.focused > 0 ||
           std::any_of(s.planned.begin(), s.planned.end(), [](int64_t n) { return n > 0; });
}

void add_focus_notes(ReportSummary& s, const CardHistory& history) {
    // A second call replaces the earlier cards instead of adding to them.
    s.focus_notes.clear();
    for (const CardToPractise& c : cards_to_practise(history, {}, kFocusNotesShown))
        s.focus_notes.push_back({card_name(c.card), c.why.weight, c.why.misses, c.why.seen});
}

Picture focus_page(const ReportSummary& s) {
    Display d;
    d.set_display_mode(DisplayMode::high16);
    d.clear_screen();
    draw_planned_days(d, s);
    draw_focus_notes(d, s);
    return capture_picture(d);
}

}  // namespace vmf
