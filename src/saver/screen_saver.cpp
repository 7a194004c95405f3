#include "saver/screen_saver.h"

#include <cstdlib>
#include <span>
#include <string>

#include "frame/idle.h"
#include "host/keys.h"
#include "saver/saver_note.h"

namespace vmf {

namespace {

constexpr int kMoveTolerance = 10;  // mouse units, in x or in y, between two checks

// Keeps the pointer off the figures while the saver runs, and gives the
// interrupted screen's show count back unchanged.
class PointerHidden {
public:
    explicit PointerHidden(Devices& dev) : dev_(dev) { dev_.mouse_hide(); }
    ~PointerHidden() { dev_.mouse_show(); }
    PointerHidden(const PointerHidden&) = delete;
    PointerHidden& operator=(const PointerHidden&) = delete;

private:
    Devices& dev_;
};

// The palette's element 0 is never loaded: elements 1 to 256 are colours 0 to 255.
void load_saver_palette(Program& p) {
    p.display.set_palette(std::span<const int32_t, 256>(p.state.saver_palette.data() + 1, 256));
}

bool player_active(Program& p, int& px, int& py) {
    if (p.dev.read_key() == kEscKey) return true;
    // A key played on a MIDI keyboard wakes it as a move of the mouse does.
    if (p.dev.read_midi_note()) return true;
    poll_mouse(p);
    if (p.state.mouse_buttons != 0) return true;
    if (std::abs(p.state.mouse_x - px) > kMoveTolerance ||
        std::abs(p.state.mouse_y - py) > kMoveTolerance) {
        return true;
    }
    // Compared one figure apart: a slow enough drift never ends the saver.
    px = p.state.mouse_x;
    py = p.state.mouse_y;
    return false;
}

}  // namespace

int32_t saver_pause_counts(int32_t delay_unit) { return nearest(float(delay_unit) / 10.0f); }

ScreenId run_screen_saver(Program& p) {
    p.trace.emit("screen", {{"name", "saver"}});
    // Keys played before it began (on a screen that does not read them) wake nothing.
    p.dev.flush_midi_notes();
    poll_mouse(p);
    int px = p.state.mouse_x;
    int py = p.state.mouse_y;
    p.display.set_display_mode(DisplayMode::low256);
    load_saver_palette(p);
    PointerHidden hidden(p.dev);
    const int32_t pause = saver_pause_counts(p.state.delay_unit);
    while (!player_active(p, px, py)) {
        const int ramp = p.random.below(8);
        const int x = nearest(float(p.random.next()) * 320.0f);
        const int y = nearest(float(p.random.next()) * 200.0f);
        const auto kind = static_cast<SaverNoteKind>(p.random.below(kSaverNoteKinds) + 1);
        draw_saver_note(p.display, x, y, 32 * ramp - 1, kind);
        p.dev.pause_counts(pause, p.state.delay_unit);
    }
    // Mended: the press, the move, the Esc or the played key that wakes the
    // saver only wakes it. A button still held would reach the screen that comes back as a
    // click there (a right button answering the new card, a left one on EXIT
    // or PLAY), and keys typed meanwhile would be read by it; so the buttons
    // held at the wake are waited out with the saver still showing, and the
    // keys typed while it ran are dropped, as on the main help page.
    while (p.state.mouse_buttons != 0) poll_mouse(p);
    p.dev.flush_keys();
    return screen_after_saver(p.state.current_screen);
}

}  // namespace vmf
