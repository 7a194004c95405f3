#include "window/sdl_host.h"

#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "display/display.h"
#include "host/input_translation.h"
#include "host/presentation.h"
#include "host/stop_signals.h"
#include "window/quiet_standard_error.h"
#include "window/sdl_audio.h"
#include "window/sdl_events.h"
#include "window/sdl_icon.h"
#include "window/sdl_x11.h"

namespace vmf {

namespace {

constexpr const char* kTitle = "VORELLA'S MUSIC FLASHCARDS";
// How often the window system's events are gathered while the program polls.
constexpr std::chrono::milliseconds kEventInterval{4};
// SDL is let gather about this often even when nothing came, for its own
// upkeep (it keeps the desktop's screen saver off while the program runs).
constexpr std::chrono::milliseconds kUpkeepInterval{1000};
// One tick of the clock: a poll pass that merely waits rests this long at most,
// unless the program named a later moment of its own (quiet_until).
constexpr double kTickSeconds = 65536.0 / 1193182.0;
// The longest rest of an idle screen: about one wake-up a second.
constexpr double kLongestRestSeconds = 1.0;
// A pass in which the picture changed (a drawing in progress, the screen
// saver's figures) rests no longer than this.
constexpr double kDrawingPassSeconds = 0.010;
// A pass after a tone.
constexpr double kSoundingPassSeconds = 0.001;

using Clock = std::chrono::steady_clock;

double local_time_of_day() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    double fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec +
           std::clamp(fraction, 0.0, 0.999);
}

// Without a session bus (a bare X server, a display over ssh), SDL's D-Bus
// client would have one started (dbus-launch --autolaunch): a new process at
// every start, a good part of the start-up, and a bus daemon with nothing on
// it that outlives the program. Where the session has no bus, SDL is told so.
void no_session_bus_started() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 0);
}

// True for OpenGL drawn by the processor (Mesa's llvmpipe, softpipe, swrast):
// SDL's own software renderer costs a fraction of it.
bool software_opengl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return true;
    const unsigned char* name = get_string(0x1F01);  // GL_RENDERER
    if (!name) return true;
    std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
        if (text.find(soft) != std::string::npos) return true;
    return false;
}

// The event a played note sends to wake the program (from a MIDI thread),
// and the wake-up of a host that sleeps on the window system's connection.
Uint32 midi_wake_event = Uint32(-1);
int midi_wake_fd = -1;
void wake_for_midi(void*) {
    SDL_Event event{};
    event.type = midi_wake_event;
    SDL_PushEvent(&event);
    if (midi_wake_fd >= 0) {
        uint64_t one = 1;
        ssize_t ignored = ::write(midi_wake_fd, &one, sizeof one);
        (void)ignored;
    }
}

class SdlHost final : public Host {
public:
    SdlHost(const SdlHostOptions& options) : options_(options), start_(Clock::now()) {
        start_of_day_ =
            options.start_seconds ? double(*options.start_seconds) : local_time_of_day();
    }

    ~SdlHost() override {
        if (options_.midi) options_.midi->set_wake(nullptr, nullptr);
        midi_wake_fd = -1;
        if (wake_fd_ >= 0) close(wake_fd_);
        speaker_.close();
        // A window destroyed from outside cannot be hidden: SDL would wait for
        // its unmapping for ever. The connection goes with the process.
        if (window_destroyed()) return;
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool open(std::string& error) {
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        QuietStandardError quiet;
        no_session_bus_started();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window (") + SDL_GetError() +
                    "); to run without one, use --headless --script FILE";
            return false;
        }
        // With no display SDL falls back to a driver that shows nothing, which
        // would leave the player with a program and no window; take it only
        // when it was asked for.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
            !(asked && *asked)) {
            error =
                "cannot open a window (no display found); to run without one, use "
                "--headless --script FILE";
            return false;
        }
        SDL_Rect usable{0, 0, 1024, 768};
        SDL_GetDisplayUsableBounds(0, &usable);
        WindowSize size = opening_window_size(usable.w, usable.h);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        auto create = [&] {
            window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       size.w, size.h, flags);
        };
        create();
        // OpenGL drawn by the processor costs many times what SDL's own
        // software renderer does, with its window surface kept off OpenGL. Where
        // the window system can have no graphics card, OpenGL is not even loaded
        // (its software rasterizer would stay in memory); elsewhere the
        // renderer is asked for its name.
        bool software = window_ && !graphics_card_possible(window_);
        if (window_ && !software) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            software = !renderer_ || software_opengl(renderer_);
            if (software) {
                if (renderer_) SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
                SDL_DestroyWindow(window_);
                create();
            }
        }
        if (window_ && software) {
            // Drawn by the processor, the picture goes straight onto the
            // window's own surface, only where it changed; SDL's software
            // renderer would stretch and send the whole window each time.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            on_surface_ = surface_for_our_pixels() != nullptr;
            if (!on_surface_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!window_ || (!renderer_ && !on_surface_)) {
            error = std::string("cannot open a window (") + SDL_GetError() +
                    "); to run without one, use --headless --script FILE";
            return false;
        }
        SDL_SetWindowMinimumSize(window_, kSmallestWindow.w, kSmallestWindow.h);
        watch_window_destruction(window_);
        // On X the host sleeps on the connection itself; elsewhere in SDL's wait.
        x_fd_ = x11_connection(window_);
        if (x_fd_ >= 0) {
            wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            if (wake_fd_ < 0) x_fd_ = -1;
            midi_wake_fd = wake_fd_;
        }
        // A note played wakes a resting wait as an event of the window does.
        if (options_.midi) {
            midi_wake_event = SDL_RegisterEvents(1);
            if (midi_wake_event != Uint32(-1)) options_.midi->set_wake(wake_for_midi, nullptr);
        }
        return true;
    }

    // --- the seam ---

    void present(const Display& display, const PointerOverlay& pointer) override {
        show_window();
        display_ = &display;
        pointer_ = pointer;
        show_if_due();
    }

    void pump(HostInput& input) override {
        // The program pumps on every poll pass; asking the window system
        // a few hundred times a second is plenty and keeps an idle program cheap.
        show_window();
        auto now = Clock::now();
        speaker_.close_if_silent(now);
        if (now - last_events_ >= kEventInterval) gather_events(events_waiting());
        if (options_.midi) take_midi();
        if (stop_signal()) input_.gathered().closed = true;
        // What came is shown from the next present on (the pointer where it
        // moved), which follows the next rest: that rest stays short.
        events_handed_over_ = input_.gathered().hand_over(input);
    }

    void sleep(double seconds) override { wait(seconds, false); }

    void quiet_until(double until) override { quiet_until_ = until; }

    void rest(double seconds) override {
        // Merely waiting (nothing drawn since the last pass): rest until input
        // comes or the time is up; until the program's next moment of its own
        // when it named one (the idle timer's end), a second at most, for SDL's
        // upkeep and the look for MIDI systems. While the picture changes, and
        // after input, passes stay short, so drawings go on at their pace and
        // the pointer follows the mouse.
        // Within a tick of a tone's end the next may follow (a held button's
        // beeps): those passes are as short as the script host's.
        const double quiet = std::exchange(quiet_until_, 0.0) - this->seconds();
        if (quiet > 0) seconds = std::min(quiet, kLongestRestSeconds);
        bool drawing = events_handed_over_ || (display_ && display_->version() != rested_version_);
        if (display_) rested_version_ = display_->version();
        if (Clock::now() - speaker_.tone_ended() < std::chrono::duration<double>(kTickSeconds))
            seconds = std::min(seconds, kSoundingPassSeconds);
        if (drawing) seconds = std::min(seconds, kDrawingPassSeconds);
        wait(seconds, true);
    }

    double seconds() override {
        return std::chrono::duration<double>(Clock::now() - start_).count();
    }

    double start_time_of_day() override { return start_of_day_; }

    void warp_pointer(int x, int y) override {
        show_window();
        if (SDL_GetMouseFocus() != window_ || options_.no_mouse) {
            input_.warped(x, y, nullptr, SDL_GetTicks());
            return;
        }
        MouseUnits at = mouse_to_window(x, y, window_view(), picture_height());
        input_.warped(x, y, &at, SDL_GetTicks());
        SDL_WarpMouseInWindow(window_, at.x, at.y);
    }

    void speaker_on(double hz) override { speaker_.on(hz); }
    void speaker_off() override { speaker_.off(); }

    bool has_mouse() override { return !options_.no_mouse; }

    // A pass rests up to a tick, ended at once by input: an idle program
    // costs next to no processor time and no input waits.
    double poll_pass_seconds() override { return kTickSeconds; }

private:
    // --- MIDI keyboards ---

    // The notes played, at their own moments, and the ports heard, which the
    // title names.
    void take_midi() {
        midi_notes_.clear();
        midi_ports_.clear();
        options_.midi->take_notes(midi_notes_, midi_ports_);
        for (const TimedNote& played : midi_notes_) {
            const double at = std::chrono::duration<double>(played.at - start_).count();
            input_.gathered().midi_notes.push_back({played.note, at});
        }
        if (midi_ports_.empty()) return;
        for (PortChange& change : midi_ports_) {
            std::erase(heard_ports_, change.port);
            if (change.found) heard_ports_.push_back(change.port);
            input_.gathered().midi_ports.push_back({std::move(change.port), change.found});
        }
        std::string title = kTitle;
        for (size_t i = 0; i < heard_ports_.size(); ++i)
            title += (i == 0 ? " \xc2\xb7 MIDI: " : ", ") + heard_ports_[i];
        SDL_SetWindowTitle(window_, title.c_str());
    }

    // --- the picture ---

    int picture_height() const { return display_ ? display_->height() : 350; }

    Viewport window_view() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return fit_four_by_three(w, h);
    }

    // Shows the picture when it or the pointer changed, at most once per refresh.
    void show_if_due() {
        if (!display_) return;
        bool changed = must_show_ || display_->version() != shown_version_ ||
                       display_->mode() != shown_mode_ || !same_pointer(pointer_, shown_pointer_);
        if (!changed) {
            waiting_picture_ = false;
            return;
        }
        auto now = Clock::now();
        if (now < next_show_) {
            waiting_picture_ = true;
            return;
        }
        show();
        // The screen saver changes the picture without pause; a new picture
        // every other refresh shows it just as well at half the cost.
        double interval = refresh_seconds_;
        if (display_->mode() == DisplayMode::low256) interval *= 2;
        next_show_ = now + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(interval));
        waiting_picture_ = false;
    }

    // The window's surface, where it holds pixels as the picture's colours
    // are made (0xXXRRGGBB in 32 bits), so they can be copied as they are.
    SDL_Surface* surface_for_our_pixels() {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) return nullptr;
        Uint32 format = surface->format->format;
        return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888 ? surface
                                                                                      : nullptr;
    }

    void show() {
        x11_connection_used();
        if (on_surface_) {
            show_on_surface();
        } else {
            show_with_renderer();
        }
        shown_version_ = display_->version();
        shown_mode_ = display_->mode();
        shown_pointer_ = pointer_;
        must_show_ = false;
    }

    // The window's surface keeps what was shown: only the part of the picture
    // that changed is stretched onto it and sent to the window system, the
    // whole of it when the window was resized or its picture lost.
    void show_on_surface() {
        SDL_Surface* surface = surface_for_our_pixels();
        if (!surface) return;
        const int w = display_->width();
        const int h = display_->height();
        compose_colour_numbers(*display_, pointer_, numbers_);
        const PaletteColours colours = palette_colours(*display_);
        Viewport view = fit_four_by_three(surface->w, surface->h);
        auto* pixels = static_cast<uint32_t*>(surface->pixels);
        const int pitch = surface->pitch / 4;
        bool whole = must_show_ || surface != shown_surface_ || surface->w != shown_surface_w_ ||
                     surface->h != shown_surface_h_ || w != shown_w_ || h != shown_h_ ||
                     colours != shown_colours_;
        if (whole) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            stretch_part(numbers_, colours, w, h, {0, 0, w, h}, view, pixels, pitch);
            SDL_UpdateWindowSurface(window_);
        } else if (PicturePart part = changed_part(numbers_, shown_numbers_, w, h); !part.empty()) {
            Viewport written = stretch_part(numbers_, colours, w, h, part, view, pixels, pitch);
            SDL_Rect rect{written.x, written.y, written.w, written.h};
            if (rect.w > 0 && rect.h > 0) SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
        }
        shown_numbers_.swap(numbers_);
        shown_colours_ = colours;
        shown_surface_ = surface;
        shown_surface_w_ = surface->w;
        shown_surface_h_ = surface->h;
        shown_w_ = w;
        shown_h_ = h;
    }

    void show_with_renderer() {
        const int w = display_->width();
        const int h = display_->height();
        if (!texture_ || w != texture_w_ || h != texture_h_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, w, h);
            texture_w_ = w;
            texture_h_ = h;
        }
        compose_picture(*display_, pointer_, frame_);
        if (texture_) SDL_UpdateTexture(texture_, nullptr, frame_.data(), w * 4);
        int out_w = 0, out_h = 0;
        SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
        Viewport view = fit_four_by_three(out_w, out_h);
        SDL_Rect target{view.x, view.y, view.w, view.h};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        SDL_RenderPresent(renderer_);
    }

    // --- events ---

    void toggle_fullscreen() {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        must_show_ = true;
    }

    void handle(const SDL_Event& e) {
        ++input_.gathered().events;
        if (window_destroyed(e)) {
            // Destroyed from outside: the program ends as when it is closed.
            input_.gathered().closed = true;
            return;
        }
        Uint16 modifiers = static_cast<Uint16>(SDL_GetModState());
        WindowEffects effects =
            input_.take(window_event(e, modifiers), window_view(), picture_height());
        if (effects.toggle_fullscreen) toggle_fullscreen();
        if (effects.redraw) must_show_ = true;
        if (effects.system_cursor != WindowEffects::Cursor::unchanged)
            SDL_ShowCursor(effects.system_cursor == WindowEffects::Cursor::shown ? SDL_ENABLE
                                                                                 : SDL_DISABLE);
    }

    // Lets the time pass while showing the picture and gathering events; with
    // until_input, ends at once when an event comes.
    void wait(double seconds, bool until_input) {
        auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
        show_window();  // within the time waited
        const uint64_t seen = input_.gathered().events;
        while (!input_.gathered().closed) {
            if (window_destroyed() || stop_signal()) {
                input_.gathered().closed = true;
                break;
            }
            show_if_due();
            auto now = Clock::now();
            speaker_.close_if_silent(now);
            if (now >= deadline || (until_input && input_.gathered().events != seen)) break;
            auto wake = deadline;
            if (waiting_picture_) wake = std::min(wake, next_show_);
            auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - now);
            if (wake - now >= kEventInterval) {
                sleep_until_input(static_cast<int>(wait.count()));
            } else if (wake > now) {
                std::this_thread::sleep_for(wake - now);
            }
        }
    }

    // Whether anything came for SDL to gather: on X, asking the connection
    // (one read that finds nothing, when nothing came) and SDL's own queue,
    // where a played note's event waits. Elsewhere SDL is always asked.
    bool events_waiting() {
        return x_fd_ < 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || x11_events_waiting();
    }

    // Hands the events that came to the program's input. When nothing came,
    // SDL is spared gathering (a dozen reads of the connection), but for its
    // upkeep now and then.
    void gather_events(bool something_came) {
        auto now = Clock::now();
        last_events_ = now;
        if (!something_came && now - last_gathered_ < kUpkeepInterval) return;
        last_gathered_ = now;
        if (something_came && wake_fd_ >= 0) {
            uint64_t count = 0;
            ssize_t ignored = ::read(wake_fd_, &count, sizeof count);
            (void)ignored;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        x11_connection_used();
    }

    // Sleeps until an event comes or the time is up: an idle program costs
    // next to nothing. On X, one poll of the connection and of the played
    // notes' wake-up is the whole cost of a pass that finds nothing.
    void sleep_until_input(int ms) {
        if (x_fd_ < 0) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, ms)) {
                handle(event);
                while (SDL_PollEvent(&event)) handle(event);
            }
            last_events_ = Clock::now();
            return;
        }
        bool came = events_waiting();
        if (!came) {
            pollfd fds[2] = {{x_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
            came = poll(fds, 2, ms) > 0;
        }
        gather_events(came);
    }

    // The window appears (with its icon, once the window manager has mapped
    // it) when the program first waits, shows or reads the mouse: its start-up
    // pause hides the time that takes.
    void show_window() {
        if (window_shown_) return;
        window_shown_ = true;
        set_icon();
        SDL_ShowWindow(window_);
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) ==
                0 &&
            mode.refresh_rate > 0) {
            refresh_seconds_ = 1.0 / mode.refresh_rate;
        }
        SDL_StartTextInput();
    }

    void set_icon() {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        if (!program_icon(pixels, w, h)) return;
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        if (!icon) return;
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    SdlHostOptions options_;
    Clock::time_point start_;
    double start_of_day_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool window_shown_ = false;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    std::vector<uint32_t> frame_;
    // Without a renderer: the window's surface and what it shows, as colour
    // numbers and their colours.
    bool on_surface_ = false;
    std::vector<uint8_t> numbers_, shown_numbers_;
    PaletteColours shown_colours_{};
    const SDL_Surface* shown_surface_ = nullptr;
    int shown_surface_w_ = 0, shown_surface_h_ = 0;
    int shown_w_ = 0, shown_h_ = 0;

    const Display* display_ = nullptr;
    PointerOverlay pointer_;
    uint64_t shown_version_ = UINT64_MAX;
    DisplayMode shown_mode_ = DisplayMode::text;
    PointerOverlay shown_pointer_;
    bool must_show_ = true;
    bool waiting_picture_ = false;
    double refresh_seconds_ = 1.0 / 60;
    Clock::time_point next_show_{};
    Clock::time_point last_events_{};

    int x_fd_ = -1;     // the X connection the host sleeps on, or -1
    int wake_fd_ = -1;  // written when a note is played
    Clock::time_point last_gathered_{};

    WindowInput input_;
    std::vector<TimedNote> midi_notes_;
    std::vector<PortChange> midi_ports_;
    std::vector<std::string> heard_ports_;  // in the order found
    bool events_handed_over_ = false;       // the last pump handed events over
    uint64_t rested_version_ = UINT64_MAX;
    double quiet_until_ = 0;  // the hint for the next rest, in program time

    SdlSpeaker speaker_;
};

}  // namespace

std::unique_ptr<Host> open_sdl_host(const SdlHostOptions& options, std::string& error) {
    auto host = std::make_unique<SdlHost>(options);
    if (!host->open(error)) return nullptr;
    return host;
}

}  // namespace vmf
