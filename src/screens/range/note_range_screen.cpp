#include "screens/range/note_range_screen.h"

#include "screens/range/range_drag.h"
#include "screens/range/range_input.h"
#include "screens/range/range_page.h"
#include "screens/range/range_rules.h"

namespace vmf {

namespace {

// The keyboard stands 40 pixels higher only while this screen is shown: every
// way out, the saver's and the help's too, puts it back at home height.
class RaisedKeyboard {
public:
    explicit RaisedKeyboard(SessionState& s) : s_(s) {}
    ~RaisedKeyboard() { s_.keyboard_shift = 0; }
    RaisedKeyboard(const RaisedKeyboard&) = delete;
    RaisedKeyboard& operator=(const RaisedKeyboard&) = delete;

private:
    SessionState& s_;
};

}  // namespace

std::optional<ScreenId> handle_range_click(Program& p) {
    SessionState& s = p.state;
    const int x = s.mouse_x;
    const int y = s.mouse_y;
    const RangeClickArea area = range_click_area(x, y, s.note_range);
    // A finger held on a range end carries it at once and puts it down where
    // it lifts; a click (or a tap) picks it up and the next click drops it.
    if (p.dev.finger_holds() &&
        (area == RangeClickArea::low_arrows || area == RangeClickArea::high_arrows)) {
        drag_range_end(p, area == RangeClickArea::low_arrows ? RangeEnd::low : RangeEnd::high,
                       DropWhen::lifted);
        return std::nullopt;
    }
    wait_for_button_release(p);
    switch (area) {
        case RangeClickArea::title:
            // Drawn again from its start, with the pointer put back where it was.
            s.range_pointer_x = x;
            s.range_pointer_y = y;
            return ScreenId::note_range;
        // Mended: keys mean nothing here; typed all the same, they used to turn the
        // help pages or put the opening screen's default range over the chosen one.
        case RangeClickArea::return_box:
            s.keyboard_shift = 0;
            p.dev.flush_keys();
            return ScreenId::opening;
        case RangeClickArea::help: p.dev.flush_keys(); return ScreenId::range_help;
        case RangeClickArea::low_arrows: drag_range_end(p, RangeEnd::low); return std::nullopt;
        case RangeClickArea::high_arrows: drag_range_end(p, RangeEnd::high); return std::nullopt;
        case RangeClickArea::none: return std::nullopt;
    }
    return std::nullopt;
}

ScreenId run_note_range_screen(Program& p) {
    RaisedKeyboard raised(p.state);
    draw_note_range_screen(p);
    for (;;) {
        wait_for_range_click(p);
        if (std::optional<ScreenId> next = handle_range_click(p)) return *next;
    }
}

}  // namespace vmf
