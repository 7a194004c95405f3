#include "record/report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "display/colour_numbers.h"
#include "display/display.h"
#include "frame/start_up.h"
#include "record/report_focus.h"
#include "staff/keyboard.h"
#include "values/session_state.h"

namespace vmf {

namespace {

constexpr int kPageWidth = 640;
constexpr int kGlyphWidth = 8;

constexpr int kMostMissedShown = 5;

constexpr std::array<const char*, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The share of right answers a key's colour tells, in percent.
constexpr int kGoodShare = 90;
constexpr int kFairShare = 60;

int percent(int64_t part, int64_t whole) {
    // Rounded down, so that 100% means no answer was wrong.
    return whole > 0 ? int(part * 100 / whole) : 0;
}

int share_colour(const Tally& t) {
    if (t.asked == 0) return kWhite;
    const int share = percent(t.right, t.asked);
    if (share >= kGoodShare) return kLightGreen;
    if (share >= kFairShare) return kYellow;
    return kLightRed;
}

// A count in at most four characters: 9999, then 12k, 999k, 1M.
std::string short_count(int64_t n) {
    if (n < 10000) return std::to_string(n);
    if (n < 1000000) return std::to_string(n / 1000) + "k";
    return std::to_string(n / 1000000) + "M";
}

std::string seconds_text(int64_t ms) {
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + "s";
}

// One page of the report in the 640 x 350 mode, with text put at any pixel.
class Page {
public:
    Page() {
        page_.set_display_mode(DisplayMode::high16);
        scratch_.set_display_mode(DisplayMode::high16);
        small_.set_display_mode(DisplayMode::high16);
        small_.set_text_rows(43);
    }

    Display& display() { return page_; }

    // Text in the console font (8 x 14) with its top left corner at x, y.
    void text(int x, int y, std::string_view s, int colour) {
        put_text(scratch_, 13, x, y, s, colour);
    }
    // The same in the small font (8 x 8).
    void small_text(int x, int y, std::string_view s, int colour) {
        put_text(small_, 7, x, y, s, colour);
    }
    // Small text read downwards, one character under the other.
    void small_column(int x, int y, std::string_view s, int colour) {
        for (size_t i = 0; i < s.size(); ++i) small_text(x, y + 8 * int(i), s.substr(i, 1), colour);
    }
    void text_right(int right, int y, std::string_view s, int colour) {
        text(right - int(s.size()) * kGlyphWidth, y, s, colour);
    }
    void text_centred(int centre, int y, std::string_view s, int colour) {
        text(centre - int(s.size()) * kGlyphWidth / 2, y, s, colour);
    }
    void box(int x1, int y1, int x2, int y2, int colour) {
        page_.fill_box({float(x1), float(y1)}, {float(x2), float(y2)}, colour);
    }
    void line(int x1, int y1, int x2, int y2, int colour) {
        page_.draw_line({float(x1), float(y1)}, {float(x2), float(y2)}, colour);
    }
    // A dotted line across, for a chart's grid.
    void dotted(int x1, int x2, int y, int colour) {
        for (int x = x1; x <= x2; x += 4) page_.plot_point({float(x), float(y)}, colour);
    }
    // A dotted line down, for a month's start.
    void dotted_down(int x, int y1, int y2, int colour) {
        for (int y = y1; y <= y2; y += 3) page_.plot_point({float(x), float(y)}, colour);
    }
    // A small filled square and its label, for a legend; gives the x after it.
    int swatch(int x, int y, int colour, std::string_view label) {
        box(x, y + 2, x + 11, y + 11, colour);
        text(x + 16, y, label, kWhite);
        return x + 16 + int(label.size()) * kGlyphWidth + 16;
    }

    // The top `rows` lines of the page (all of it when 0).
    Picture picture(int rows = 0) const {
        Picture p = capture_picture(page_);
        if (rows > 0 && rows < p.height) {
            p.height = rows;
            p.pixels.resize(size_t(rows) * size_t(p.width));
        }
        return p;
    }

private:
    // Only the glyphs' own pixels are put, so text may stand on a coloured key.
    void put_text(Display& scratch, int bottom, int x, int y, std::string_view s, int colour) {
        if (s.empty()) return;
        const size_t columns = std::min<size_t>(s.size(), size_t(scratch.text_columns()));
        scratch.clear_screen();
        scratch.set_colours(kWhite);
        scratch.set_text_cursor(1, 1);
        scratch.print_text(s.substr(0, columns));
        for (int row = 0; row <= bottom; ++row) {
            for (int column = 0; column < int(columns) * kGlyphWidth; ++column) {
                if (scratch.pixel(column, row) != kBlack)
                    page_.plot_point({float(x + column), float(y + row)}, colour);
            }
        }
    }

    Display page_;
    Display scratch_;
    Display small_;
};

// --- the first part: the two keyboards ---

// The note range screen's keyboard at its home height in the 320 x 200 mode:
// its frame spans x 12 to 308 and y 136 to 197.
constexpr int kKeyboardLeft = 12;
constexpr int kKeyboardTop = 136;
constexpr int kKeyboardWidth = 297;
constexpr int kKeyboardHeight = 62;
constexpr int kWhiteKeys = 32;
// On the page every pixel of it is two across and two down, as the window
// shows the 320 x 200 screens.
constexpr int kScale = 2;
constexpr int kKeyboardX = (kPageWidth - kScale * kKeyboardWidth) / 2;
// The white key B1 (the first) sounds MIDI note 35; C2 is the second key.
constexpr int kFirstWhiteNote = 35;

std::array<float, 26> black_key_places() {
    SessionState s;
    load_black_key_table(s);
    return s.black_key_table;
}

// A key of the drawn keyboard: where it is in the 320 x 200 picture, and the
// note it sounds.
struct DrawnKey {
    bool black = false;
    int left = 0;  // the key's first and last pixel across
    int right = 0;
    int note = 0;  // MIDI
};

// Every key drawn, white and black: white key k spans the 9 pixels right of
// x = 16 + 9k; a black key stands on the line between two white keys, and
// the one on the left edge shows only its right part.
std::vector<DrawnKey> drawn_keys(const std::array<float, 26>& black_keys) {
    static constexpr int kWhiteSteps[7] = {1, 2, 2, 1, 2, 2, 2};  // B to C, C to D, ...
    std::vector<DrawnKey> keys;
    int note = kFirstWhiteNote;
    std::array<int, kWhiteKeys + 1> white_notes{};
    for (int k = 0; k < kWhiteKeys; ++k) {
        white_notes[size_t(k)] = note;
        keys.push_back({false, 16 + 9 * k + 1, 16 + 9 * k + 8, note});
        note += kWhiteSteps[k % 7];
    }
    keys.push_back({true, 16, 18, kFirstWhiteNote - 1});  // B flat 1, on the left edge
    for (int j = 1; j <= 22; ++j) {
        const int b = int(black_keys[size_t(j)]);
        keys.push_back({true, 9 * b + 14, 9 * b + 18, white_notes[size_t(b - 1)] + 1});
    }
    return keys;
}

const Tally& tally_of(const std::array<Tally, kKeyNotes>& tallies, int note) {
    static const Tally none;
    const int i = note - kLowestKeyNote;
    return i >= 0 && size_t(i) < kKeyNotes ? tallies[size_t(i)] : none;
}

// White key k, in the 320 x 200 picture, painted in its colour around the
// black keys beside it.
void colour_white_key(Display& d, const DrawnKey& key, bool black_left, bool black_right,
                      int colour) {
    d.fill_box({float(key.left), 169}, {float(key.right), 193}, colour);
    d.fill_box({float(black_left ? key.left + 2 : key.left), 140},
               {float(black_right ? key.right - 2 : key.right), 168}, colour);
}

// A keyboard with every key asked in the colour of its share of right
// answers, black keys too, and in each such key how often it was asked.
void draw_tallied_keyboard(Page& page, int top, const std::array<Tally, kKeyNotes>& tallies) {
    static const std::array<float, 26> black_places = black_key_places();
    static const std::vector<DrawnKey> keys = drawn_keys(black_places);
    auto has_black = [&](int note) {
        return std::any_of(keys.begin(), keys.end(),
                           [&](const DrawnKey& k) { return k.black && k.note == note; });
    };
    Display keyboard;
    keyboard.set_display_mode(DisplayMode::low16);
    draw_keyboard(keyboard, black_places, 0, kBlack);
    for (const DrawnKey& key : keys) {
        const Tally& t = tally_of(tallies, key.note);
        if (t.asked == 0) continue;
        if (key.black)  // inside its black outline, so it stays a key of its own
            keyboard.fill_box({float(key.left == 16 ? 16 : key.left + 1), 140},
                              {float(key.right - 1), 167}, share_colour(t));
        else
            colour_white_key(keyboard, key, has_black(key.note - 1), has_black(key.note + 1),
                             share_colour(t));
    }
    for (int y = 0; y < kKeyboardHeight; ++y) {
        for (int x = 0; x < kKeyboardWidth; ++x) {
            const int colour = keyboard.pixel(kKeyboardLeft + x, kKeyboardTop + y);
            const int px = kKeyboardX + kScale * x;
            const int py = top + kScale * y;
            page.box(px, py, px + kScale - 1, py + kScale - 1, colour);
        }
    }
    // Mended: the counts stood in two staggered rows under the keys, hard to
    // match to a key; each is now written down inside its own key.
    for (const DrawnKey& key : keys) {
        const Tally& t = tally_of(tallies, key.note);
        if (t.asked == 0) continue;
        const int x = kKeyboardX + kScale * (key.left - kKeyboardLeft) +
                      (kScale * (key.right - key.left + 1) - kGlyphWidth) / 2;
        const int y = top + kScale * ((key.black ? 141 : 170) - kKeyboardTop);
        page.small_column(std::max(x, kKeyboardX + kScale * 4), y, short_count(t.asked), kBlack);
    }
    // The C keys named under the keyboard, middle C marked.
    const int names_top = top + kScale * kKeyboardHeight + 2;
    for (const DrawnKey& key : keys) {
        if (key.black || key.note % 12 != 0) continue;
        const int centre = kKeyboardX + kScale * (key.left - kKeyboardLeft) + 8;
        const std::string name = "C" + std::to_string(key.note / 12 - 1);
        const bool middle = key.note == 60;
        page.text_centred(centre, names_top, name, middle ? kYellow : kGrey);
        if (middle) page.small_text(centre + 12, names_top + 4, "middle C", kYellow);
    }
}

void draw_keyboard_label(Page& page, int y, std::string_view label, bool with_legend) {
    page.text(kKeyboardX, y, label, kLightCyan);
    if (!with_legend) return;
    int x = kPageWidth - 8 - 448;  // the legend's width
    page.text(x, y, "Right:", kWhite);
    x += 7 * kGlyphWidth;
    x = page.swatch(x, y, kLightGreen, "90% or more");
    x = page.swatch(x, y, kYellow, "60-89%");
    x = page.swatch(x, y, kLightRed, "under 60%");
    page.box(x, y + 2, x + 11, y + 11, kWhite);
    page.text(x + 16, y, "not asked", kWhite);
}

void draw_title(Page& page, const ReportSummary& s) {
    std::string name = s.player.size() > 20 ? s.player.substr(0, 19) + "~" : s.player;
    page.text(8, 0, "PROGRESS OF " + name, kYellow);
    std::string period = day_text(s.first_day) + " to " + day_text(s.last_day) + ": ";
    if (s.first_day == s.last_day) period = day_text(s.last_day) + ": ";
    period += std::to_string(s.total.asked) + (s.total.asked == 1 ? " card" : " cards");
    if (s.total.asked > 0)
        period += ", " + std::to_string(percent(s.total.right, s.total.asked)) + "% right";
    page.text_right(kPageWidth - 8, 0, period, kWhite);
}

Picture keyboards_page(const ReportSummary& s) {
    Page page;
    draw_title(page, s);
    draw_keyboard_label(page, 16, "TREBLE CARDS", true);
    draw_tallied_keyboard(page, 31, s.treble);
    draw_keyboard_label(page, 188, "BASS CARDS", false);
    draw_tallied_keyboard(page, 203, s.bass);
    return page.picture();
}

// --- the second part: the days ---

constexpr int kChartLeft = 56;
constexpr int kChartRight = 631;

struct DaySlots {
    int left = 0;
    double width = 0;  // may be below a pixel: a year is 365 days
    int start(size_t day) const { return left + int(double(day) * width); }
    int end(size_t day) const { return left + int(double(day + 1) * width) - 1; }
    int centre(size_t day) const { return (start(day) + end(day)) / 2; }
};

DaySlots day_slots(size_t days) {
    const int across = kChartRight - kChartLeft + 1;
    DaySlots slots;
    slots.width = std::min(40.0, double(across) / double(days));
    slots.left = kChartLeft + (across - int(slots.width * double(days))) / 2;
    return slots;
}

std::chrono::year_month_day date_of(int days) {
    return std::chrono::year_month_day{std::chrono::sys_days(std::chrono::days(days))};
}

// A chart's top value: the largest one rounded up to 2, 5 or 10 times a power of ten.
int64_t chart_top(int64_t largest) {
    int64_t step = 1;
    for (;;) {
        for (int64_t m : {1, 2, 5}) {
            if (largest <= m * step) return m * step;
        }
        step *= 10;
    }
}

// The frame of a chart from top to bottom: the grid, the base line and the
// values at the left; each month's first day a dotted line down.
void draw_axis(Page& page, const ReportSummary& s, const DaySlots& slots, int top, int bottom,
               const std::string& top_label, const std::string& middle_label) {
    page.dotted(kChartLeft - 4, kChartRight + 4, top, kDarkGrey);
    page.dotted(kChartLeft - 4, kChartRight + 4, (top + bottom) / 2, kDarkGrey);
    page.line(kChartLeft - 4, bottom, kChartRight + 4, bottom, kGrey);
    page.text_right(kChartLeft - 8, top - 7, top_label, kGrey);
    if (!middle_label.empty())
        page.text_right(kChartLeft - 8, (top + bottom) / 2 - 7, middle_label, kGrey);
    page.text_right(kChartLeft - 8, bottom - 7, "0", kGrey);
    for (size_t i = 1; i < s.days.size(); ++i) {
        if (unsigned(date_of(s.first_day + int(i)).day()) == 1)
            page.dotted_down(slots.start(i) - 1, top, bottom - 1, kDarkGrey);
    }
}

std::string count_text(int64_t value, std::string_view unit) {
    return std::to_string(value) + std::string(unit);
}

void draw_axis_of(Page& page, const ReportSummary& s, const DaySlots& slots, int top, int bottom,
                  int64_t top_value, std::string_view unit) {
    draw_axis(page, s, slots, top, bottom, count_text(top_value, unit),
              top_value % 2 == 0 ? count_text(top_value / 2, unit) : "");
}

// Mended: the day axis showed only the day of the month, every label in a
// row of 365 overlapping; the labels are thinned to what fits, and the
// months are named under them.
void draw_day_labels(Page& page, const ReportSummary& s, const DaySlots& slots, int y) {
    const size_t days = s.days.size();
    // Day numbers 1, 1 + step, 1 + 2 step, ... in each month, as far apart as fits.
    constexpr int kLabelRoom = 2 * kGlyphWidth + 4;
    int step = 0;
    for (int candidate : {1, 2, 5, 10}) {
        if (double(candidate) * slots.width >= kLabelRoom) {
            step = candidate;
            break;
        }
    }
    int free_from = 0;
    for (size_t i = 0; step > 0 && i < days; ++i) {
        const unsigned day = unsigned(date_of(s.first_day + int(i)).day());
        if ((day - 1) % unsigned(step) != 0 || (step > 1 && day > 31 - unsigned(step) / 2 + 1))
            continue;
        const std::string label = std::to_string(day);
        const int left = slots.centre(i) - int(label.size()) * kGlyphWidth / 2;
        if (left < free_from) continue;
        page.text(left, y, label, kGrey);
        free_from = left + int(label.size()) * kGlyphWidth + 4;
    }
    // The months, from the first day shown and from each first of a month.
    const int months_y = step > 0 ? y + 14 : y;
    free_from = 0;
    for (size_t i = 0; i < days; ++i) {
        const std::chrono::year_month_day date = date_of(s.first_day + int(i));
        if (i != 0 && unsigned(date.day()) != 1) continue;
        std::string label = kMonthNames[unsigned(date.month()) - 1];
        if (i == 0 || unsigned(date.month()) == 1) label += " " + std::to_string(int(date.year()));
        int left = std::max(kChartLeft - 4, slots.start(i));
        if (left < free_from) continue;
        if (left + int(label.size()) * kGlyphWidth > kPageWidth)
            left = kPageWidth - int(label.size()) * kGlyphWidth;
        page.text(left, months_y, label, kLightCyan);
        free_from = left + int(label.size()) * kGlyphWidth + kGlyphWidth;
    }
}

int bar_width(const DaySlots& slots) {
    const int width = int(slots.width);
    return std::max(1, width - std::max(width > 2 ? 1 : 0, width / 4));
}

void draw_day_bars(Page& page, const ReportSummary& s, const DaySlots& slots, int y) {
    const int top = y + 20;
    const int bottom = y + 74;
    page.text(8, y, "CARDS A DAY", kLightCyan);
    int x = page.swatch(400, y, kLightGreen, "right");
    page.swatch(x, y, kLightRed, "wrong");
    int64_t most = 1;
    for (const Tally& t : s.days) most = std::max(most, t.asked);
    const int64_t top_value = chart_top(most);
    draw_axis_of(page, s, slots, top, bottom, top_value, "");
    const int bar = bar_width(slots);
    for (size_t i = 0; i < s.days.size(); ++i) {
        const Tally& t = s.days[i];
        if (t.asked == 0) continue;
        const int height = std::max<int>(1, int(t.asked * (bottom - top) / top_value));
        const int right = int(t.right * height / t.asked);
        const int x1 = slots.start(i);
        page.box(x1, bottom - height, x1 + bar - 1, bottom - 1, kLightRed);
        if (right > 0) page.box(x1, bottom - right, x1 + bar - 1, bottom - 1, kLightGreen);
    }
}

// A line through the days that have a value (-1: none), each day a dot.
void draw_day_line(Page& page, const DaySlots& slots, const std::vector<int>& ys, int colour) {
    int last_x = -1, last_y = -1;
    for (size_t i = 0; i < ys.size(); ++i) {
        if (ys[i] < 0) continue;
        const int x = slots.centre(i);
        if (last_x >= 0) page.line(last_x, last_y, x, ys[i], colour);
        page.box(x - 1, ys[i] - 1, x + 1, ys[i] + 1, colour);
        last_x = x;
        last_y = ys[i];
    }
}

void draw_share_right(Page& page, const ReportSummary& s, const DaySlots& slots, int y) {
    const int top = y + 20;
    const int bottom = y + 60;
    page.text(8, y, "SHARE RIGHT A DAY", kLightCyan);
    draw_axis(page, s, slots, top, bottom, "100%", "50%");
    std::vector<int> ys;
    for (const Tally& t : s.days)
        ys.push_back(t.asked == 0 ? -1 : bottom - int(t.right * (bottom - top) / t.asked));
    draw_day_line(page, slots, ys, kLightGreen);
    for (size_t i = s.days.size(); i-- > 0;) {
        if (s.days[i].asked == 0) continue;
        page.text_right(
            kPageWidth - 8, y,
            "last day: " + std::to_string(percent(s.days[i].right, s.days[i].asked)) + "%", kWhite);
        break;
    }
}

void draw_practised(Page& page, const ReportSummary& s, const DaySlots& slots, int y) {
    const int top = y + 20;
    const int bottom = y + 60;
    page.text(8, y, "MINUTES PRACTISED A DAY", kLightCyan);
    int64_t longest = 1;
    for (int64_t ms : s.practised_ms) longest = std::max(longest, (ms + 59999) / 60000);
    const int64_t top_minutes = chart_top(longest);
    draw_axis_of(page, s, slots, top, bottom, top_minutes, "m");
    const int bar = bar_width(slots);
    int64_t total = 0;
    for (size_t i = 0; i < s.practised_ms.size(); ++i) {
        const int64_t ms = s.practised_ms[i];
        total += ms;
        if (ms <= 0) continue;
        const int height = std::max<int>(1, int(ms * (bottom - top) / (top_minutes * 60000)));
        const int x1 = slots.start(i);
        page.box(x1, bottom - height, x1 + bar - 1, bottom - 1, kLightCyan);
    }
    page.text_right(kPageWidth - 8, y, "in all: " + std::to_string(total / 60000) + " minutes",
                    kWhite);
}

// Mended: one day of a huge median time flattened every other day and
// pushed the axis labels off the page; the axis is capped at four times the
// middle day's median, the cap marked, and a day above it drawn at the top.
void draw_median_times(Page& page, const ReportSummary& s, const DaySlots& slots, int y) {
    const int top = y + 20;
    const int bottom = y + 60;
    page.text(8, y, "MEDIAN ANSWER TIME A DAY", kLightCyan);
    std::vector<int64_t> medians;
    for (int64_t ms : s.median_ms)
        if (ms >= 0) medians.push_back(ms);
    std::sort(medians.begin(), medians.end());
    const int64_t slowest = medians.empty() ? 0 : medians.back();
    int64_t top_seconds = chart_top(std::max<int64_t>(1, (slowest + 999) / 1000));
    bool capped = false;
    if (!medians.empty()) {
        const int64_t cap =
            chart_top(std::max<int64_t>(1, (4 * medians[medians.size() / 2] + 999) / 1000));
        if (cap < top_seconds) {
            top_seconds = cap;
            capped = true;
        }
    }
    draw_axis(page, s, slots, top, bottom, count_text(top_seconds, capped ? "s+" : "s"),
              top_seconds % 2 == 0 ? count_text(top_seconds / 2, "s") : "");
    if (capped) page.dotted(kChartLeft - 4, kChartRight + 4, top, kLightRed);
    const int64_t top_ms = top_seconds * 1000;
    std::vector<int> ys;
    int over = 0;
    for (int64_t ms : s.median_ms) {
        if (ms > top_ms) ++over;
        ys.push_back(ms < 0 ? -1 : bottom - int(std::min(ms, top_ms) * (bottom - top) / top_ms));
    }
    draw_day_line(page, slots, ys, kYellow);
    for (size_t i = 0; i < ys.size(); ++i) {
        if (s.median_ms[i] <= top_ms) continue;
        const int x = slots.centre(i);  // an arrow up: the day is off the chart
        page.line(x - 3, top + 2, x, top - 1, kLightRed);
        page.line(x + 3, top + 2, x, top - 1, kLightRed);
    }
    std::string note;
    for (size_t i = s.median_ms.size(); i-- > 0;) {
        if (s.median_ms[i] < 0) continue;
        note = "last day: " + seconds_text(s.median_ms[i]);
        break;
    }
    if (capped)
        note = std::to_string(over) + (over == 1 ? " day" : " days") + " over " +
               std::to_string(top_seconds) + "s (up to " + seconds_text(slowest) + "), " + note;
    page.text_right(kPageWidth - 8, y, note, capped ? kLightRed : kWhite);
}

Picture days_page(const ReportSummary& s) {
    Page page;
    const DaySlots slots = day_slots(s.days.size());
    draw_day_bars(page, s, slots, 0);
    draw_share_right(page, s, slots, 82);
    draw_practised(page, s, slots, 150);
    draw_median_times(page, s, slots, 218);
    draw_day_labels(page, s, slots, 282);
    return page.picture(312);
}

// --- the third part: the notes missed most ---

Picture missed_page(const ReportSummary& s) {
    Page page;
    constexpr int top = 4;
    page.text(8, top, "MISSED MOST", kLightCyan);
    if (s.most_missed.empty()) {
        page.text(8 + 13 * kGlyphWidth, top, s.total.asked > 0 ? "nothing was missed" : "no cards",
                  kWhite);
    }
    // Names longer than the letters' ("Solb4 treble, in Reb") push the counts right.
    size_t name_cells = 20;
    for (const MissedNote& m : s.most_missed) name_cells = std::max(name_cells, m.name.size() + 1);
    for (size_t i = 0; i < s.most_missed.size(); ++i) {
        const MissedNote& m = s.most_missed[i];
        const int y = top + 16 + 14 * int(i);
        page.text(24, y, m.name, kYellow);
        page.text(24 + int(name_cells) * kGlyphWidth, y,
                  "missed " + std::to_string(m.missed) + " of " + std::to_string(m.asked) + " (" +
                      std::to_string(percent(m.missed, m.asked)) + "%)",
                  kWhite);
    }
    return page.picture(top + 16 + 14 * kMostMissedShown + 6);
}

Picture empty_page(const ReportSummary& s) {
    Page page;
    page.text(8, 0, "PROGRESS OF " + s.player, kYellow);
    page.text_centred(kPageWidth / 2, 140, "No answers are kept yet.", kWhite);
    page.text_centred(kPageWidth / 2, 168, "Every card answered is kept here for this report.",
                      kGrey);
    return page.picture();
}

// Mended: a cell such as =HYPERLINK(...) or a player named -A1-A2 became a
// live formula in a spreadsheet; a cell that starts as a formula would is
// written after a ' so that it shows as text.
std::string csv_field(const std::string& field) {
    const bool formula =
        !field.empty() && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos;
    const std::string text = formula ? "'" + field : field;
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

void count_player(std::vector<std::pair<std::string, int64_t>>& players, const std::string& name,
                  int64_t answers) {
    if (name.empty()) return;
    for (auto& [known, count] : players) {
        if (known == name) {
            count += answers;
            return;
        }
    }
    players.emplace_back(name, answers);
}

}  // namespace

std::string day_text(int days) {
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
    return std::to_string(unsigned(date.day())) + " " + kMonthNames[unsigned(date.month()) - 1] +
           " " + std::to_string(int(date.year()));
}

namespace {

// Answers further apart than this are two sittings: the time between them
// was not spent at the cards.
constexpr int kLongestPause = 5 * 60;

// HH:MM:SS of "YYYY-MM-DDTHH:MM:SS..." as seconds of the day; 0 when unreadable.
int32_t second_of_day(const std::string& time) {
    if (time.size() < 19) return 0;
    auto two = [&](size_t i) { return (time[i] - '0') * 10 + (time[i + 1] - '0'); };
    for (size_t i : {11, 12, 14, 15, 17, 18})
        if (time[i] < '0' || time[i] > '9') return 0;
    return two(11) * 3600 + two(14) * 60 + two(17);
}

// The middle one of the times (the mean of the middle two).
int64_t median_of(std::vector<int32_t>& times) {
    const size_t middle = times.size() / 2;
    std::nth_element(times.begin(), times.begin() + middle, times.end());
    int64_t median = times[middle];
    if (times.size() % 2 == 0) {
        const int64_t below = *std::max_element(times.begin(), times.begin() + middle);
        median = (median + below) / 2;
    }
    return median;
}

// The time at the cards: from one answer to the next within a sitting, and
// the first answer's own time at the start of each sitting.
int64_t practised_of(std::vector<std::pair<int32_t, int32_t>>& answers) {
    std::sort(answers.begin(), answers.end());
    int64_t ms = 0;
    for (size_t i = 0; i < answers.size(); ++i) {
        const int32_t gap = i == 0 ? kLongestPause + 1 : answers[i].first - answers[i - 1].first;
        ms += gap <= kLongestPause ? int64_t(gap) * 1000 : answers[i].second;
    }
    return ms;
}

}  // namespace

int sounding_note(StaffPosition position, std::string_view accidental) {
    static constexpr int kSemitones[7] = {0, 2, 4, 5, 7, 9, 11};  // C D E F G A B
    const int steps = 16 - position;                              // above middle C
    const int octave = steps >= 0 ? steps / 7 : -((6 - steps) / 7);
    const int note = 60 + 12 * octave + kSemitones[steps - 7 * octave];
    return note + (accidental == "#" ? 1 : accidental == "b" ? -1 : 0);
}

std::string written_note(StaffPosition position, std::string_view letter,
                         std::string_view accidental) {
    const int steps = 16 - position;
    const int octave = 4 + (steps >= 0 ? steps / 7 : -((6 - steps) / 7));
    return std::string(letter) + std::string(accidental) + std::to_string(octave);
}

ReportBuilder::ReportBuilder(std::string player, int last_day, int days) {
    summary_.player = std::move(player);
    summary_.last_day = last_day;
    summary_.first_day = last_day - days + 1;
    summary_.days.resize(size_t(days));
    answers_.resize(size_t(days));
    summary_.planned.resize(size_t(days));
}

void ReportBuilder::add(const KeptAnswer& a) {
    ++summary_.kept;
    count_player(players_, a.player, 1);
    if (a.focused) ++summary_.focused;
    const std::optional<int> day = days_from_date(a.date());
    if (!day || *day < summary_.first_day || *day > summary_.last_day) return;
    const size_t index = size_t(*day - summary_.first_day);
    auto count = [&](Tally& t) {
        ++t.asked;
        if (a.right) ++t.right;
    };
    count(summary_.total);
    count(summary_.days[index]);
    // Mended: a sharp or flat note was counted on the white key of its letter,
    // so F sharp missed painted the F key; it counts on the key it sounds on.
    const int key = sounding_note(a.position, a.accidental) - kLowestKeyNote;
    if (key >= 0 && size_t(key) < kKeyNotes)
        count((a.clef == treble_clef ? summary_.treble : summary_.bass)[size_t(key)]);
    answers_[index].emplace_back(second_of_day(a.time),
                                 int32_t(std::min<int64_t>(a.answer_ms, INT32_MAX)));
    // Mended: the notes missed most were named without clef or octave, so a
    // ledger-line C of the bass and a treble C were one line.
    const std::string written = written_note(a.position, a.letter, a.accidental);
    const std::string octave_and_clef =
        written.substr(a.letter.size() + a.accidental.size()) + " " + clef_word(a.clef);
    const std::string name = a.letter + a.accidental + octave_and_clef + ", in " + a.key_name;
    auto it = std::find_if(notes_.begin(), notes_.end(),
                           [&](const MissedNote& m) { return m.name == name; });
    if (it == notes_.end()) {
        MissedNote first{name, 0, 0, a.letter, a.accidental, a.key_name, octave_and_clef};
        it = notes_.insert(notes_.end(), std::move(first));
    }
    ++it->asked;
    if (!a.right) ++it->missed;
}

void ReportBuilder::add_event(const std::string& event, const KeptAnswer& line) {
    if (event == "practice_end") count_planned_practice(summary_, line);
}

void ReportBuilder::merge(ReportBuilder&& other) {
    auto add = [](Tally& to, const Tally& from) {
        to.asked += from.asked;
        to.right += from.right;
    };
    ReportSummary& o = other.summary_;
    summary_.kept += o.kept;
    summary_.focused += o.focused;
    for (size_t d = 0; d < summary_.planned.size() && d < o.planned.size(); ++d)
        summary_.planned[d] += o.planned[d];
    add(summary_.total, o.total);
    for (size_t k = 0; k < summary_.treble.size(); ++k) {
        add(summary_.treble[k], o.treble[k]);
        add(summary_.bass[k], o.bass[k]);
    }
    for (size_t d = 0; d < summary_.days.size() && d < o.days.size(); ++d) {
        add(summary_.days[d], o.days[d]);
        answers_[d].insert(answers_[d].end(), other.answers_[d].begin(), other.answers_[d].end());
    }
    for (const auto& [name, answers] : other.players_) count_player(players_, name, answers);
    for (const MissedNote& note : other.notes_) {
        auto it = std::find_if(notes_.begin(), notes_.end(),
                               [&](const MissedNote& m) { return m.name == note.name; });
        if (it == notes_.end()) {
            notes_.push_back(note);
        } else {
            it->missed += note.missed;
            it->asked += note.asked;
        }
    }
}

ReportSummary ReportBuilder::finish() {
    // Mended: the title named --player (or its default), not whose answers
    // the record holds.
    if (!players_.empty()) {
        const auto most = std::min_element(players_.begin(), players_.end(), [](auto& a, auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        summary_.player = most->first;
        if (players_.size() > 1)
            summary_.player += " and " + std::to_string(players_.size() - 1) +
                               (players_.size() == 2 ? " other" : " others");
    }
    for (auto& answers : answers_) {
        summary_.practised_ms.push_back(answers.empty() ? 0 : practised_of(answers));
        std::vector<int32_t> times;
        times.reserve(answers.size());
        for (const auto& answer : answers) times.push_back(answer.second);
        summary_.median_ms.push_back(times.empty() ? -1 : median_of(times));
    }
    // The most missed first; of those missed as often, the larger share first.
    std::erase_if(notes_, [](const MissedNote& m) { return m.missed == 0; });
    std::sort(notes_.begin(), notes_.end(), [](const MissedNote& a, const MissedNote& b) {
        if (a.missed != b.missed) return a.missed > b.missed;
        if (a.missed * b.asked != b.missed * a.asked)
            return a.missed * b.asked > b.missed * a.asked;
        return a.name < b.name;
    });
    if (notes_.size() > kMostMissedShown) notes_.resize(kMostMissedShown);
    summary_.most_missed = notes_;
    return summary_;
}

Picture draw_report(const ReportSummary& summary) {
    if (summary.kept == 0) return empty_page(summary);
    Picture whole = keyboards_page(summary);
    std::vector<Picture> parts{days_page(summary), missed_page(summary)};
    if (has_focus_page(summary)) parts.push_back(focus_page(summary));
    for (const Picture& part : parts) {
        whole.height += part.height;
        whole.pixels.insert(whole.pixels.end(), part.pixels.begin(), part.pixels.end());
    }
    return whole;
}

std::string csv_header() {
    return "time,player,clef,position,step,key_kind,sharps,flats,key_name,letter,accidental,"
           "answer_letter,answer_accidental,right,answer_ms,by,selection_index,key_family,"
           "clef_mode,accidental_choices,range_top,range_bottom\r\n";
}

std::string csv_row(const KeptAnswer& a) {
    std::string row;
    auto add = [&](const std::string& field) {
        if (!row.empty()) row += ',';
        row += csv_field(field);
    };
    add(a.time);
    add(a.player);
    add(clef_word(a.clef));
    add(std::to_string(a.position));
    add(std::to_string(a.step));
    add(key_kind_word(a.key_kind));
    add(std::to_string(a.sharps));
    add(std::to_string(a.flats));
    add(a.key_name);
    add(a.letter);
    add(a.accidental);
    add(a.answer_letter);
    add(a.answer_accidental);
    add(a.right ? "true" : "false");
    add(std::to_string(a.answer_ms));
    add(a.by);
    add(std::to_string(a.selection_index));
    add(key_family_word(a.key_family));
    add(clef_mode_word(a.clef_mode));
    add(std::to_string(a.accidental_choices));
    add(std::to_string(a.note_range.top));
    add(std::to_string(a.note_range.bottom));
    return row + "\r\n";
}

}  // namespace vmf
