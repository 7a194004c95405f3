// The window host with SDL: its events read as the program's input, and the
// real host under SDL's dummy video and sound drivers, fed with SDL_PushEvent.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "display/display.h"
#include "window/sdl_events.h"
#include "window/sdl_host.h"

namespace vmf {
namespace {

using Kind = WindowEvent::Kind;

// The event is zeroed first, so repeat stays 0 unless a test sets it. The default time of 7 ms is
// what the key table expects back in w.ms.
SDL_Event key_down(SDL_Keycode sym, Uint16 mod, Uint32 ms = 7) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.timestamp = ms;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

TEST(SdlEvents, KeysAndModifiers) {
    struct Case {
        const char* name;
        SDL_Keycode sym;
        WindowKey key;
    };
    // The last two rows pin the fallback: a key without a WindowKey of its own must still arrive
    // as key_down, but as other. The name is printed when a row fails.
    const Case cases[] = {
        {"Return", SDLK_RETURN, WindowKey::enter},
        {"keypad Enter", SDLK_KP_ENTER, WindowKey::keypad_enter},
        {"Escape", SDLK_ESCAPE, WindowKey::escape},
        {"Tab", SDLK_TAB, WindowKey::tab},
        {"Backspace", SDLK_BACKSPACE, WindowKey::backspace},
        {"Up", SDLK_UP, WindowKey::up},
        {"Down", SDLK_DOWN, WindowKey::down},
        {"Left", SDLK_LEFT, WindowKey::left},
        {"Right", SDLK_RIGHT, WindowKey::right},
        {"keypad 8", SDLK_KP_8, WindowKey::keypad_8},
        {"keypad 2", SDLK_KP_2, WindowKey::keypad_2},
        {"keypad 4", SDLK_KP_4, WindowKey::keypad_4},
        {"keypad 6", SDLK_KP_6, WindowKey::keypad_6},
        {"F11", SDLK_F11, WindowKey::f11},
        {"a letter (comes as text)", SDLK_a, WindowKey::other},
        {"keypad 5", SDLK_KP_5, WindowKey::other},
    };
    for (const Case& c : cases) {
        WindowEvent w = window_event(key_down(c.sym, KMOD_NONE), 0);
        EXPECT_EQ(w.kind, Kind::key_down) << c.name;
        EXPECT_EQ(w.key, c.key) << c.name;
        EXPECT_EQ(w.ms, 7u);
    }
    struct Mod {
        Uint16 mod;
        KeyModifiers m;
    };
    // Each row sets one SDL modifier and expects the other five flags to stay false, so a bit read
    // into the wrong flag shows up. Left and right variants are mixed, since KeyModifiers does not
    // tell the sides apart.
    const Mod mods[] = {
        {KMOD_LSHIFT, {true, false, false, false, false, false}},
        {KMOD_RCTRL, {false, true, false, false, false, false}},
        {KMOD_LALT, {false, false, true, false, false, false}},
        {KMOD_RGUI, {false, false, false, true, false, false}},
        {KMOD_CAPS, {false, false, false, false, true, false}},
        {KMOD_NUM, {false, false, false, false, false, true}},
    };
    for (const Mod& m : mods) {
        KeyModifiers k = window_event(key_down(SDLK_UP, m.mod), 0).modifiers;
        EXPECT_EQ(k.shift, m.m.shift) << m.mod;
        EXPECT_EQ(k.ctrl, m.m.ctrl) << m.mod;
        EXPECT_EQ(k.alt, m.m.alt) << m.mod;
        EXPECT_EQ(k.gui, m.m.gui) << m.mod;
        EXPECT_EQ(k.caps_lock, m.m.caps_lock) << m.mod;
        EXPECT_EQ(k.num_lock, m.m.num_lock) << m.mod;
    }
    // SDL marks auto-repeat in the event itself, and the flag has to survive the translation.
    SDL_Event repeat = key_down(SDLK_F11, KMOD_NONE);
    repeat.key.repeat = 1;
    EXPECT_TRUE(window_event(repeat, 0).repeat);
}

// An SDL text event carries no modifier state, unlike a key event with its keysym.mod. The second
// argument of window_event supplies it, which is why the key tests can pass 0 there.
TEST(SdlEvents, TextTakesTheModifiersAsTheyStand) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "Ab", sizeof e.text.text);
    WindowEvent w = window_event(e, KMOD_CAPS);
    EXPECT_EQ(w.kind, Kind::text);
    EXPECT_EQ(w.text, "Ab");
    EXPECT_TRUE(w.modifiers.caps_lock);
}

TEST(SdlEvents, PointerButtonsAndTheWindow) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 12;
    e.motion.y = 34;
    WindowEvent w = window_event(e, 0);
    EXPECT_EQ(w.kind, Kind::motion);
    EXPECT_EQ(w.x, 12);
    EXPECT_EQ(w.y, 34);
    struct Button {
        Uint32 type;
        Uint8 button;
        Kind kind;
        WindowButton as;
    };
    // Presses and releases share the SDL button struct, so only the type separates button_down
    // from button_up. The X1 row checks that an extra button becomes other and is not taken for
    // one of the three named ones.
    const Button buttons[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, Kind::button_down, WindowButton::left},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, Kind::button_down, WindowButton::right},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, Kind::button_up, WindowButton::middle},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, Kind::button_up, WindowButton::other},
    };
    for (const Button& b : buttons) {
        SDL_Event be{};
        be.type = b.type;
        be.button.button = b.button;
        be.button.x = 5;
        be.button.y = 6;
        WindowEvent bw = window_event(be, 0);
        EXPECT_EQ(bw.kind, b.kind);
        EXPECT_EQ(bw.button, b.as);
        EXPECT_EQ(bw.x, 5);
        EXPECT_EQ(bw.y, 6);
    }
    struct Window {
        Uint8 event;
        Kind kind;
    };
    // Several window events fold into one redraw, as each can leave the window needing its picture
    // again. MOVED stands for those the program has no use for.
    const Window windows[] = {
        {SDL_WINDOWEVENT_EXPOSED, Kind::redraw},     {SDL_WINDOWEVENT_SIZE_CHANGED, Kind::redraw},
        {SDL_WINDOWEVENT_RESTORED, Kind::redraw},    {SDL_WINDOWEVENT_FOCUS_LOST, Kind::focus_lost},
        {SDL_WINDOWEVENT_LEAVE, Kind::pointer_left}, {SDL_WINDOWEVENT_CLOSE, Kind::close},
        {SDL_WINDOWEVENT_MOVED, Kind::other},
    };
    for (const Window& x : windows) {
        SDL_Event we{};
        we.type = SDL_WINDOWEVENT;
        we.window.event = x.event;
        EXPECT_EQ(window_event(we, 0).kind, x.kind) << int(x.event);
    }
    // SDL_QUIT and the window's own close event both have to end up as close.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(window_event(quit, 0).kind, Kind::close);
}

// The real host, on SDL's drivers that show and sound nothing. A host around
// it pushes the player's events once the screen waits for them. It passes on
// no quiet_until hint, so the passes it counts stay a tick long.
class Pushing final : public Host {
public:
    // Only a reference to the inner host is kept, so that host must outlive this one.
    Pushing(Host& inner, std::vector<std::function<void()>> steps)
        : inner_(inner), steps_(std::move(steps)) {}
    // Remembers the display so that rest() can ask for its version. The pointer is kept between
    // calls, so the display must stay alive while the host is in use.
    void present(const Display& d, const PointerOverlay& p) override {
        display_ = &d;
        inner_.present(d, p);
    }
    void pump(HostInput& in) override { inner_.pump(in); }
    void sleep(double s) override { inner_.sleep(s); }
    void rest(double s) override {
        // After 40 poll passes with the picture unchanged (two seconds at
        // most), the next step: the screen has been drawn and waits, however
        // slowly a busy machine drew it.
        uint64_t version = display_ ? display_->version() : 0;
        // The pass that first sees a new version counts as 0, so a step fires on the 41st pass
        // with that version. If the picture then stays the same, the following step needs 40 more
        // passes.
        still_passes_ = version == version_ ? still_passes_ + 1 : 0;
        version_ = version;
        if (still_passes_ >= 40 && next_ < steps_.size()) {
            // Each step runs once, in order. It runs before the inner rest, so its events are
            // already queued when the inner host next looks for input.
            steps_[next_++]();
            still_passes_ = 0;
        }
        inner_.rest(s);
    }
    double seconds() override { return inner_.seconds(); }
    double start_time_of_day() override { return inner_.start_time_of_day(); }
    void warp_pointer(int x, int y) override { inner_.warp_pointer(x, y); }
    void speaker_on(double hz) override { inner_.speaker_on(hz); }
    void speaker_off() override { inner_.speaker_off(); }
    bool has_mouse() override { return inner_.has_mouse(); }
    double poll_pass_seconds() override { return inner_.poll_pass_seconds(); }

private:
    Host& inner_;
    std::vector<std::function<void()>> steps_;
    // Null until the first present(); rest() then takes the version as 0.
    const Display* display_ = nullptr;
    uint64_t version_ = 0;
    size_t still_passes_ = 0;
    size_t next_ = 0;
};

// SDL_PushEvent copies the event into its queue, so a local one is enough. The modifiers travel
// inside the event, and SDL's own keyboard state is left alone.
void push_key(SDL_Keycode sym, Uint16 mod) {
    SDL_Event e = key_down(sym, mod, SDL_GetTicks());
    SDL_PushEvent(&e);
}

void push_quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// A file that cannot be opened gives an empty list, which the caller has to check before using
// back().
std::vector<std::string> trace_lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs the whole program on the real SDL host and judges it by its exit status and its trace. The
// steps choose a row, begin practice and quit, each waiting for a still picture, so no key is sent
// while a screen is still being drawn.
TEST(SdlHost, TheRealWindowHostTurnsPushedEventsIntoTheProgramsInput) {
    // SDL reads these when its subsystems start, so they must be set before open_sdl_host(). The
    // final 1 overrides drivers already named in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    SdlHostOptions options;
    // Noon as seconds after midnight, 43200, so the run does not depend on the real time of day.
    options.start_seconds = 12 * 3600;
    auto host = open_sdl_host(options, error);
    // Has to stop the test here, because the host is dereferenced below.
    ASSERT_TRUE(host) << error;
    // The opening screen's choice starts at the key of C in the treble clef
    // (1); keypad 2 with Num Lock off is Down, a step down the column (2);
    // F11 and Ctrl+Down are the window's; then Enter begins practice.
    Pushing pushing(*host, {
                               [] {
                                   // All four keys go out in one step, but only this one may move
                                   // the choice, from 1 to 2. If Ctrl+Down or the GUI key with
                                   // Down also reached the program, the index would go past 2 and
                                   // the check on the trace would fail.
                                   push_key(SDLK_KP_2, KMOD_NONE);
                                   push_key(SDLK_F11, KMOD_NONE);
                                   push_key(SDLK_DOWN, KMOD_LCTRL);
                                   push_key(SDLK_DOWN, KMOD_RGUI);
                               },
                               [] { push_key(SDLK_RETURN, KMOD_NONE); },
                               [] { push_quit(); },
                           });
    // Other test runs may share the folder: a name of this process's own.
    auto trace = std::filesystem::path(::testing::TempDir()) /
                 ("sdl_host_trace_" + std::to_string(getpid()) + ".jsonl");
    ProgramOptions program;
    program.seed = 5;
    program.command_tail = "T300";
    // The quit pushed by the last step is what ends the run, and closing the window that way still
    // counts as success.
    EXPECT_EQ(run_program(pushing, program, trace.string()), 0);
    auto lines = trace_lines(trace);
    ASSERT_FALSE(lines.empty());
    std::string practice;
    // Keeps the last practice line. If there is none, the string stays empty and the check below
    // fails.
    for (const auto& line : lines)
        if (line.find("\"event\":\"practice\"") != std::string::npos) practice = line;
    // The comma after the 2 keeps an index such as 20 from matching.
    EXPECT_NE(practice.find("\"selection_index\":2,"), std::string::npos) << practice;
    // The end event must be the last line, which shows the trace was finished properly although
    // the window was closed during practice.
    EXPECT_NE(lines.back().find("\"event\":\"end\""), std::string::npos) << lines.back();
    std::filesystem::remove(trace);
}

}  // namespace
}  // namespace vmf
