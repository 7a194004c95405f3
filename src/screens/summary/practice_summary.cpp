/*
 * Decides when a planned practice ends, works out its figures and shows them on a closing page.
 * run_practice_summary takes the figures once, so the answer record, the page and the trace agree.
 * It then reads mouse and keys in a strict order: old buttons up, old keys dropped, a new left
 * click or key, buttons up again. Without that order the click on the last card could close the
 * page unread.
 */
#include "screens/summary/practice_summary.h"

#include <algorithm>

#include "display/colour_numbers.h"
#include "frame/idle.h"
#include "frame/pointer_shapes.h"
#include "host/keys.h"
#include "music/card_draw.h"
#include "music/focus.h"
#include "screens/flashcard/faces.h"

namespace vmf {

namespace {

// Three names take rows 15, 17 and 19 of the page; a fifth would land on the prompt in row 23.
constexpr size_t kCardsToPractise = 3;

// The middle answer time; of an even number, the mean of the two middle ones.
int64_t median_of(std::vector<int64_t> times) {
    if (times.empty()) return 0;
    const size_t middle = times.size() / 2;
    // This reorders the times, which is why they come by value. Nothing larger stands before the
    // upper middle afterwards, so the largest of the front part is the lower middle: 4000, 900,
    // 2100, 1500 give 2100 and 1500, hence 1800.
    std::nth_element(times.begin(), times.begin() + middle, times.end());
    const int64_t upper = times[middle];
    if (times.size() % 2 != 0) return upper;
    const int64_t lower = *std::max_element(times.begin(), times.begin() + middle);
    return (lower + upper) / 2;
}

std::string seconds_text(int64_t ms) {
    // Tenths are cut, not rounded: 1890 ms reads 1.8 s.
    return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100) + " s";
}

void print_at(Display& d, int row, int column, int colour, std::string_view text) {
    d.set_colours(colour);
    d.set_text_cursor(row, column);
    d.print_text(text);
}

void draw_summary(Display& d, const PracticeSummary& s) {
    d.set_display_mode(DisplayMode::low16);
    d.clear_screen();
    d.draw_box({1, 1}, {318, 198}, kLightRed);
    d.draw_box({3, 3}, {316, 196}, kLightCyan);
    print_at(d, 3, 4, kYellow, "PRACTICE DONE!");
    // The face on a card of its own, as on a card answered right.
    d.fill_box({232, 12}, {300, 62}, kWhite);
    draw_happy_face(d, {266, 37}, 0);
    print_at(d, 6, 4, kLightCyan, "Cards answered");
    print_at(d, 6, 21, kWhite, std::to_string(s.cards));
    print_at(d, 8, 4, kLightCyan, "Right");
    print_at(d, 8, 21, kLightGreen, std::to_string(s.right));
    print_at(d, 10, 4, kLightCyan, "Median time");
    print_at(d, 10, 21, kWhite, s.cards > 0 ? seconds_text(s.median_ms) : "-");
    print_at(d, 13, 4, kLightCyan, "Practise next:");
    if (s.practise_next.empty()) print_at(d, 15, 6, kWhite, "nothing was missed");
    for (size_t i = 0; i < s.practise_next.size(); ++i)
        print_at(d, 15 + 2 * int(i), 6, kYellow, s.practise_next[i]);
    print_at(d, 23, 4, kGrey, "Click or press a key");
}

}  // namespace

bool practice_over(Program& p) {
    const PracticePlan& plan = p.plan;
    // A limit of zero does not count; with both set, the one reached first ends the practice.
    if (plan.cards > 0 && p.practice.answered >= plan.cards) return true;
    // The clock counts seconds here, so a plan of 5 minutes is over 300 after began_at.
    return plan.minutes > 0 && p.dev.now() - p.practice.began_at >= plan.minutes * 60;
}

PracticeSummary practice_summary(const Program& p) {
    PracticeSummary s;
    s.cards = p.practice.answered;
    s.right = p.practice.right;
    s.median_ms = median_of(p.practice.answer_ms);
    s.planned_cards = p.plan.cards;
    s.planned_minutes = p.plan.minutes;
    if (p.history) {
        std::vector<CardKey> admitted;
        for (const Card& c : admitted_cards(card_settings(p.state)))
            admitted.push_back(card_key(c));
        for (const CardToPractise& c : cards_to_practise(*p.history, admitted, kCardsToPractise))
            s.practise_next.push_back(card_name(c.card));
    }
    return s;
}

ScreenId run_practice_summary(Program& p) {
    const PracticeSummary summary = practice_summary(p);
    // p.answers may be null; the page is then shown without the summary being recorded.
    if (p.answers) p.answers->keep_practice_end(summary);
    p.dev.mouse_hide();
    draw_summary(p.display, summary);
    set_pointer_shape(p, PointerShape::arrow_pointer);
    p.dev.mouse_show();
    p.trace.emit("screen", {{"name", "practice_summary"},
                            {"cards", summary.cards},
                            {"right", summary.right},
                            {"median_ms", summary.median_ms},
                            {"practise_next", summary.practise_next}});
    // No idle timer: the adult reads the page. The click that ended the last
    // card is let go first; the one that leaves is let go before the opening
    // screen, so it chooses nothing there.
    SessionState& s = p.state;
    s.current_screen = no_screen;
    do {
        poll_mouse(p);
    } while (s.mouse_buttons != 0);
    p.dev.flush_keys();
    for (;;) {
        poll_mouse(p);
        // The left button must be down alone: a right click, or both together, keeps the page up.
        if (s.mouse_buttons == kLeftButton || !p.dev.read_key().empty()) break;
    }
    while (s.mouse_buttons != 0) poll_mouse(p);
    return ScreenId::opening;
}

}  // namespace vmf
