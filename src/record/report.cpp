#include "record/report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "display/display.h"
#include "frame/start_up.h"
#include "record/report_focus.h"
#include "staff/keyboard.h"
#include "values/session_state.h"

namespace vmf {

namespace {

// The standard colours the report uses.
constexpr int kBlack = 0;
constexpr int kGrey = 7;
constexpr int kDarkGrey = 8;
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

constexpr int kPageWidth = 640;
constexpr int kGlyphWidth = 8;

constexpr int kMostMissedShown = 5;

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
    }

    Display& display() { return page_; }

    // Text in the console font (8 x 14) with its top left corner at x, y.
    void text(int x, int y, std::string_view s, int colour) {
        if (s.empty()) return;
        const size_t columns = std::min<size_t>(s.size(), size_t(scratch_.text_columns()));
        scratch_.clear_screen();
        scratch_.set_colours(colour);
        scratch_.set_text_cursor(1, 1);
        scratch_.print_text(s.substr(0, columns));
        const ScreenBlock block =
            scratch_.save_block({0, 0}, {float(columns * kGlyphWidth - 1), 13});
        page_.put_block({float(x), float(y)}, block, PutMode::copy);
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
    // A small filled square and its label, for a legend; gives the x after it.
    int swatch(int x, int y, int colour, std::string_view label) {
        box(x, y + 2, x + 11, y + 11, colour);
        text(x + 16, y, label, kWhite);
        return x + 16 + int(label.size()) * kGlyphWidth + 16;
    }

    Picture picture() const { return capture_picture(page_); }

private:
    Display page_;
    Display scratch_;
};

// --- page 1: the two keyboards ---

// The note range screen's keyboard at its home height in the 320 x 200 mode:
// its frame spans x 12 to 308 and y 136 to 197.
constexpr int kKeyboardLeft = 12;
constexpr int kKeyboardTop = 136;
constexpr int kKeyboardWidth = 297;
constexpr int kKeyboardHeight = 62;
// On the page every pixel of it is two across and two down, as the window
// shows the 320 x 200 screens.
constexpr int kScale = 2;
constexpr int kKeyboardX = (kPageWidth - kScale * kKeyboardWidth) / 2;

std::array<float, 26> black_key_places() {
    SessionState s;
    load_black_key_table(s);
    return s.black_key_table;
}

// White key k, in the 320 x 200 picture, painted in its colour around the
// black keys beside it.
void colour_key(Display& d, const std::array<float, 26>& black_keys, int k, int colour) {
    auto has_black_key = [&](int boundary) {
        for (int j = 0; j < 23; ++j)
            if (int(black_keys[size_t(j)]) == boundary) return true;
        return false;
    };
    const float left = 16.0f + 9 * k;
    d.fill_box({left + 1, 169}, {left + 8, 193}, colour);
    const float top_left = has_black_key(k) ? left + 3 : left + 1;
    const float top_right = has_black_key(k + 1) ? left + 6 : left + 8;
    d.fill_box({top_left, 140}, {top_right, 168}, colour);
}

// A keyboard with every key in the colour of its share of right answers, and
// the counts under the keys, in two staggered rows so that four digits fit.
void draw_tallied_keyboard(Page& page, int top, const std::array<Tally, 32>& keys) {
    static const std::array<float, 26> black_keys = black_key_places();
    Display keyboard;
    keyboard.set_display_mode(DisplayMode::low16);
    draw_keyboard(keyboard, black_keys, 0, kBlack);
    for (int k = 0; k < 32; ++k) {
        if (keys[size_t(k)].asked > 0)
            colour_key(keyboard, black_keys, k, share_colour(keys[size_t(k)]));
    }
    for (int y = 0; y < kKeyboardHeight; ++y) {
        for (int x = 0; x < kKeyboardWidth; ++x) {
            const int colour = keyboard.pixel(kKeyboardLeft + x, kKeyboardTop + y);
            const int px = kKeyboardX + kScale * x;
            const int py = top + kScale * y;
            page.box(px, py, px + kScale - 1, py + kScale - 1, colour);
        }
    }
    const int counts_top = top + kScale * kKeyboardHeight + 1;
    for (int k = 0; k < 32; ++k) {
        const Tally& t = keys[size_t(k)];
        if (t.asked == 0) continue;
        // The middle of the key between its two lines.
        const int centre = kKeyboardX + kScale * (16 + 9 * k - kKeyboardLeft) + 9;
        page.text_centred(centre, counts_top + 13 * (k % 2), short_count(t.asked), kGrey);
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
    draw_keyboard_label(page, 15, "TREBLE CARDS", true);
    draw_tallied_keyboard(page, 29, s.treble);
    draw_keyboard_label(page, 183, "BASS CARDS", false);
    draw_tallied_keyboard(page, 197, s.bass);
    return page.picture();
}

// --- page 2: the days and the notes missed most ---

constexpr int kChartLeft = 56;
constexpr int kChartRight = 631;

struct DaySlots {
    int left = 0;
    int width = 0;
    int centre(size_t day) const { return left + int(day) * width + width / 2; }
};

DaySlots day_slots(size_t days) {
    const int across = kChartRight - kChartLeft + 1;
    DaySlots slots;
    slots.width = std::max(1, across / int(days));
    slots.left = kChartLeft + (across - slots.width * int(days)) / 2;
    return slots;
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

void draw_axis(Page& page, int top, int bottom, int64_t top_value, std::string_view unit) {
    page.dotted(kChartLeft - 4, kChartRight + 4, top, kDarkGrey);
    page.dotted(kChartLeft - 4, kChartRight + 4, (top + bottom) / 2, kDarkGrey);
    page.line(kChartLeft - 4, bottom, kChartRight + 4, bottom, kGrey);
    page.text_right(kChartLeft - 8, top - 7, std::to_string(top_value) + std::string(unit), kGrey);
    if (top_value % 2 == 0)
        page.text_right(kChartLeft - 8, (top + bottom) / 2 - 7,
                        std::to_string(top_value / 2) + std::string(unit), kGrey);
    page.text_right(kChartLeft - 8, bottom - 7, "0", kGrey);
}

void draw_day_labels(Page& page, const ReportSummary& s, const DaySlots& slots, int y) {
    const int every = std::max(1, (2 * kGlyphWidth + 4 + slots.width - 1) / slots.width);
    const size_t days = s.days.size();
    for (size_t i = 0; i < days; ++i) {
        // Counted back from the last day, so that the last day always has its label.
        if ((days - 1 - i) % size_t(every) != 0) continue;
        const std::chrono::year_month_day date{
            std::chrono::sys_days(std::chrono::days(s.first_day + int(i)))};
        page.text_centred(slots.centre(i), y, std::to_string(unsigned(date.day())), kGrey);
    }
}

void draw_day_bars(Page& page, const ReportSummary& s, const DaySlots& slots) {
    constexpr int top = 24;
    constexpr int bottom = 150;
    page.text(8, 2, "CARDS A DAY", kLightCyan);
    int x = page.swatch(400, 2, kLightGreen, "right");
    page.swatch(x, 2, kLightRed, "wrong");
    int64_t most = 1;
    for (const Tally& t : s.days) most = std::max(most, t.asked);
    const int64_t top_value = chart_top(most);
    draw_axis(page, top, bottom, top_value, "");
    const int bar = std::max(1, slots.width - std::max(1, slots.width / 4));
    for (size_t i = 0; i < s.days.size(); ++i) {
        const Tally& t = s.days[i];
        if (t.asked == 0) continue;
        const int height = std::max<int>(1, int(t.asked * (bottom - top) / top_value));
        const int right = int(t.right * height / t.asked);
        const int x1 = slots.left + int(i) * slots.width + (slots.width - bar) / 2;
        page.box(x1, bottom - height, x1 + bar - 1, bottom - 1, kLightRed);
        if (right > 0) page.box(x1, bottom - right, x1 + bar - 1, bottom - 1, kLightGreen);
    }
    draw_day_labels(page, s, slots, bottom + 3);
}

void draw_median_times(Page& page, const ReportSummary& s, const DaySlots& slots) {
    constexpr int top = 198;
    constexpr int bottom = 248;
    page.text(8, 176, "MEDIAN ANSWER TIME A DAY", kLightCyan);
    int64_t slowest = 0;
    for (int64_t ms : s.median_ms) slowest = std::max(slowest, ms);
    const int64_t top_seconds = chart_top(std::max<int64_t>(1, (slowest + 999) / 1000));
    draw_axis(page, top, bottom, top_seconds, "s");
    const int64_t top_ms = top_seconds * 1000;
    int last_x = -1, last_y = -1;
    int64_t last_ms = -1;
    for (size_t i = 0; i < s.median_ms.size(); ++i) {
        const int64_t ms = s.median_ms[i];
        if (ms < 0) continue;
        const int x = slots.centre(i);
        const int y = bottom - int(std::min(ms, top_ms) * (bottom - top) / top_ms);
        if (last_x >= 0) page.line(last_x, last_y, x, y, kYellow);
        page.box(x - 1, y - 1, x + 1, y + 1, kYellow);
        last_x = x;
        last_y = y;
        last_ms = ms;
    }
    if (last_ms >= 0)
        page.text_right(kPageWidth - 8, 176, "last day: " + seconds_text(last_ms), kWhite);
}

void draw_most_missed(Page& page, const ReportSummary& s) {
    constexpr int top = 262;
    page.text(8, top, "MISSED MOST", kLightCyan);
    if (s.most_missed.empty()) {
        page.text(8 + 13 * kGlyphWidth, top, s.total.asked > 0 ? "nothing was missed" : "no cards",
                  kWhite);
        return;
    }
    for (size_t i = 0; i < s.most_missed.size(); ++i) {
        const MissedNote& m = s.most_missed[i];
        const int y = top + 14 + 14 * int(i);
        page.text(24, y, m.name, kYellow);
        page.text(24 + 11 * kGlyphWidth, y,
                  "missed " + std::to_string(m.missed) + " of " + std::to_string(m.asked) + " (" +
                      std::to_string(percent(m.missed, m.asked)) + "%)",
                  kWhite);
    }
}

Picture days_page(const ReportSummary& s) {
    Page page;
    const DaySlots slots = day_slots(s.days.size());
    draw_day_bars(page, s, slots);
    draw_median_times(page, s, slots);
    draw_most_missed(page, s);
    return page.picture();
}

Picture empty_page(const ReportSummary& s) {
    Page page;
    page.text(8, 0, "PROGRESS OF " + s.player, kYellow);
    page.text_centred(kPageWidth / 2, 140, "No answers are kept yet.", kWhite);
    page.text_centred(kPageWidth / 2, 168, "Every card answered is kept here for this report.",
                      kGrey);
    return page.picture();
}

constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

std::string day_text(int days) {
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
    return std::to_string(unsigned(date.day())) + " " + kMonths[unsigned(date.month()) - 1] + " " +
           std::to_string(int(date.year()));
}

ReportBuilder::ReportBuilder(std::string player, int last_day, int days) {
    summary_.player = std::move(player);
    summary_.last_day = last_day;
    summary_.first_day = last_day - days + 1;
    summary_.days.resize(size_t(days));
    summary_.planned.resize(size_t(days));
    answer_ms_.resize(size_t(days));
}

void ReportBuilder::add(const KeptAnswer& a) {
    ++summary_.kept;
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
    count((a.clef == treble_clef ? summary_.treble : summary_.bass)[size_t(31 - a.position)]);
    answer_ms_[index].push_back(int32_t(std::min<int64_t>(a.answer_ms, INT32_MAX)));
    const std::string name = a.note_name();
    auto it = std::find_if(notes_.begin(), notes_.end(),
                           [&](const MissedNote& m) { return m.name == name; });
    if (it == notes_.end()) it = notes_.insert(notes_.end(), MissedNote{name, 0, 0});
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
        answer_ms_[d].insert(answer_ms_[d].end(), other.answer_ms_[d].begin(),
                             other.answer_ms_[d].end());
    }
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
    for (auto& times : answer_ms_) {
        if (times.empty()) {
            summary_.median_ms.push_back(-1);
            continue;
        }
        const size_t middle = times.size() / 2;
        std::nth_element(times.begin(), times.begin() + middle, times.end());
        int64_t median = times[middle];
        if (times.size() % 2 == 0) {
            const int64_t below = *std::max_element(times.begin(), times.begin() + middle);
            median = (median + below) / 2;
        }
        summary_.median_ms.push_back(median);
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
    Picture top = keyboards_page(summary);
    const Picture bottom = days_page(summary);
    top.height += bottom.height;
    top.pixels.insert(top.pixels.end(), bottom.pixels.begin(), bottom.pixels.end());
    if (has_focus_page(summary)) {
        const Picture focus = focus_page(summary);
        top.height += focus.height;
        top.pixels.insert(top.pixels.end(), focus.pixels.begin(), focus.pixels.end());
    }
    return top;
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
