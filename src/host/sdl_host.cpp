/*
 * Runs the program in an SDL window: shows its picture, gathers mouse and keyboard input, plays
 * tones and keeps time. open_sdl_host builds the host and opens it, and the other methods rely on
 * that having succeeded, except that sound may be missing. present records the display and
 * pointer, and show_if_due draws them once something has changed and a refresh is due, called from
 * present and again from sleep. Events go through handle into input_, which pump passes to the
 * program. SDL calls fill_audio on its own thread, so the main thread takes the device lock to
 * touch synth_ while the device is open.
 */
#include "host/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

#include "display/display.h"
#include "host/gathered_input.h"
#include "host/keys.h"
#include "host/presentation.h"
#include "host/square_wave.h"

namespace vmf {

namespace {

constexpr const char* kTitle = "VORELLA'S MUSIC FLASHCARDS";
constexpr int kSampleRate = 44100;
// How often the window system's events are gathered while the program polls.
constexpr std::chrono::milliseconds kEventInterval{4};
// Longer than the synthesizer's fade-out and the device's buffer.
constexpr std::chrono::milliseconds kAudioRestDelay{200};

using Clock = std::chrono::steady_clock;

// Seconds since local midnight: 13:05:09.25 gives 47109.25. The whole seconds come from the
// broken-down local time and the fraction from the clock itself, held below 1 so that it can't
// carry into the next second.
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

// The key as the program reads it, for keys that give no text.
std::string named_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return std::string(kEnterKey);
        case SDLK_ESCAPE: return std::string(kEscKey);
        case SDLK_TAB: return std::string(kTabKey);
        case SDLK_BACKSPACE: return std::string(kBackspaceKey);
        case SDLK_UP: return std::string(kUpKey);
        case SDLK_DOWN: return std::string(kDownKey);
        case SDLK_LEFT: return std::string(kLeftKey);
        case SDLK_RIGHT: return std::string(kRightKey);
        default: return {};
    }
}

unsigned button_bit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return kLeftButton;
        case SDL_BUTTON_RIGHT: return kRightButton;
        case SDL_BUTTON_MIDDLE: return kMiddleButton;
        // Zero leaves the held and pressed sets as they are, so extra buttons have no effect.
        default: return 0;
    }
}

class SdlHost final : public Host {
public:
    // seconds() counts from here on a steady clock, so changing the system's time doesn't disturb
    // it. A start time given in the options replaces the real time of day.
    SdlHost(const SdlHostOptions& options) : options_(options), start_(Clock::now()) {
        start_of_day_ =
            options.start_seconds ? double(*options.start_seconds) : local_time_of_day();
    }

    ~SdlHost() override {
        // The audio device closes first: that ends the callbacks, which use synth_, before the
        // members are destroyed. The null checks let this clean up after an open that failed
        // halfway.
        if (audio_) SDL_CloseAudioDevice(audio_);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool open(std::string& error) {
        // Lets the click that brings the window to the front also count as a click in the program.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // SDL reads this when a texture is created, so it has to be set before show makes one; it
        // keeps the enlarged pixels sharp.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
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
        // Four fifths of the usable height, unless the 4:3 width would then pass nine tenths of
        // the usable width. 1024 x 768 gives 818 x 614; 1000 x 1000 would give 1066 x 800 and so
        // becomes 900 x 675.
        int h = usable.h * 4 / 5;
        int w = h * 4 / 3;
        if (w > usable.w * 9 / 10) {
            w = usable.w * 9 / 10;
            h = w * 3 / 4;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(w, 320), std::max(h, 240), flags);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        // Without an accelerated renderer the software one will do, as each picture needs just one
        // texture copy.
        if (window_ && !renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!window_ || !renderer_) {
            error = std::string("cannot open a window (") + SDL_GetError() +
                    "); to run without one, use --headless --script FILE";
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 320, 240);
        SDL_DisplayMode mode;
        // A display that reports no rate leaves refresh_seconds_ at 1/60.
        if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) ==
                0 &&
            mode.refresh_rate > 0) {
            refresh_seconds_ = 1.0 / mode.refresh_rate;
        }
        SDL_StartTextInput();
        // Has no result to check: a missing sound device doesn't make open fail.
        open_audio();
        return true;
    }

    // --- the seam ---

    void present(const Display& display, const PointerOverlay& pointer) override {
        // Keeps the address, not a copy, and sleep may draw from it later, so the display has to
        // outlive its use here. The pointer is copied.
        display_ = &display;
        pointer_ = pointer;
        show_if_due();
    }

    void pump(HostInput& input) override {
        // The program pumps on every poll pass; asking the window system
        // a few hundred times a second is plenty and keeps an idle program cheap.
        auto now = Clock::now();
        // audio_rest_at_ is set only when there is a device, so audio_ needs no check. The pause
        // happens here and not in sleep, so it comes with the first pump after the delay has
        // passed.
        if (audio_rest_at_ && now >= *audio_rest_at_) {
            SDL_PauseAudioDevice(audio_, 1);
            audio_rest_at_.reset();
        }
        if (now - last_events_ >= kEventInterval) {
            last_events_ = now;
            SDL_Event event;
            while (SDL_PollEvent(&event)) handle(event);
        }
        // Runs on every call, even when no events were gathered in this pass, so what sleep
        // collected is handed over too.
        input_.hand_over(input);
    }

    // Waits out the time while still drawing and gathering events, and returns early once the
    // window is closed. What it gathers stays in input_ until the next pump.
    void sleep(double seconds) override {
        auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
        while (!input_.closed) {
            show_if_due();
            auto now = Clock::now();
            if (now >= deadline) break;
            auto wake = deadline;
            // A picture held back by the refresh limit must not wait for the whole sleep: with 50
            // ms to go and the next refresh in 10 ms, this wakes after 10 ms and the loop then
            // draws it.
            if (waiting_picture_) wake = std::min(wake, next_show_);
            auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - now);
            if (wake - now >= kEventInterval) {
                // Sleeps until an event comes or the time is up: an idle
                // program costs next to nothing.
                SDL_Event event;
                if (SDL_WaitEventTimeout(&event, static_cast<int>(wait.count()))) {
                    handle(event);
                    while (SDL_PollEvent(&event)) handle(event);
                }
                // Events have just been gathered, so a pump straight after this needn't ask again.
                last_events_ = Clock::now();
            } else if (wake > now) {
                // A rest shorter than 4 ms is slept without watching for events; the wait above
                // counts in whole milliseconds and would overshoot it.
                std::this_thread::sleep_for(wake - now);
            }
        }
    }

    double seconds() override {
        return std::chrono::duration<double>(Clock::now() - start_).count();
    }

    double start_time_of_day() override { return start_of_day_; }

    void warp_pointer(int x, int y) override {
        // The program's position changes at once, even when the system's pointer can't be moved,
        // and without setting moved, since the program made this move itself.
        input_.x = x;
        input_.y = y;
        if (SDL_GetMouseFocus() != window_ || options_.no_mouse) return;
        Viewport view = window_view();
        MouseUnits at = mouse_to_window(x, y, view, picture_height());
        SDL_WarpMouseInWindow(window_, at.x, at.y);
        // Remembers the window pixel so that pointer_at can recognise the motion event SDL sends
        // for this warp.
        warped_to_ = at;
        warp_pending_ = true;
    }

    void speaker_on(double hz) override {
        if (!audio_) return;
        // The audio thread may be inside render, so the tone changes only under the lock.
        SDL_LockAudioDevice(audio_);
        synth_->start(hz);
        SDL_UnlockAudioDevice(audio_);
        // Cancels a rest still pending from the last tone; otherwise pump would pause the device
        // in the middle of this one.
        audio_rest_at_.reset();
        SDL_PauseAudioDevice(audio_, 0);
    }

    void speaker_off() override {
        if (!audio_) return;
        SDL_LockAudioDevice(audio_);
        synth_->stop();
        SDL_UnlockAudioDevice(audio_);
        // The device rests once the fade-out has played, so a silent program
        // does not keep the audio thread busy.
        audio_rest_at_ = Clock::now() + kAudioRestDelay;
    }

    bool has_mouse() override { return !options_.no_mouse; }

    // Waits rest 10 ms a pass: input is still read 100 times a second,
    // while an idle program costs next to no processor time.
    double poll_pass_seconds() override { return 0.010; }

private:
    // --- sound ---

    static void fill_audio(void* self, Uint8* stream, int length) {
        auto* host = static_cast<SdlHost*>(self);
        // SDL gives the length in bytes and the samples are 16-bit mono, so 1024 bytes are 512
        // samples.
        host->synth_->render(reinterpret_cast<int16_t*>(stream), size_t(length) / 2);
    }

    void open_audio() {
        // Without a sound device the program runs silent, with the same timing.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = fill_audio;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Made before the device is opened, so the callback has a synthesizer from the start.
        synth_ = std::make_unique<SquareWave>(kSampleRate);
        // Only the rate may differ from what was asked; SDL converts the format and channel count
        // itself, so fill_audio can rely on 16-bit mono.
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (!audio_) return;
        // Pitch depends on the rate, so a device running at 48000 gets a synthesizer built for
        // 48000. The lock keeps the callback off the old one while it is replaced.
        if (have.freq != kSampleRate) {
            SDL_LockAudioDevice(audio_);
            synth_ = std::make_unique<SquareWave>(have.freq);
            SDL_UnlockAudioDevice(audio_);
        }
        // The device stays paused until the first tone: silence costs nothing.
    }

    // --- the picture ---

    int picture_height() const { return display_ ? display_->height() : 350; }

    // Measured in window units, which mouse events and warps use. On a high-density screen the
    // renderer's output has more pixels than that, so show fits its own rectangle and the two must
    // not be swapped.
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
        // Too early to draw: the flag makes sleep wake at next_show_. Changes that come in the
        // meantime merge into one picture, since show reads the display as it is then.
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

    void show() {
        const int w = display_->width();
        const int h = display_->height();
        // A change of mode can change the picture's size, and a texture's size is fixed. If
        // creation failed, the next show tries again.
        if (!texture_ || w != texture_w_ || h != texture_h_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, w, h);
            texture_w_ = w;
            texture_h_ = h;
        }
        compose_picture(*display_, pointer_, frame_);
        // The last argument is bytes per row: four for each ARGB pixel, with no padding.
        if (texture_) SDL_UpdateTexture(texture_, nullptr, frame_.data(), w * 4);
        int out_w = 0, out_h = 0;
        SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
        Viewport view = fit_four_by_three(out_w, out_h);
        SDL_Rect target{view.x, view.y, view.w, view.h};
        // Clearing to black paints the bars beside or above the 4:3 picture.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        SDL_RenderPresent(renderer_);
        // Recorded after drawing, for show_if_due to compare with; any new state that affects the
        // picture needs its place both here and there.
        shown_version_ = display_->version();
        shown_mode_ = display_->mode();
        shown_pointer_ = pointer_;
        must_show_ = false;
    }

    // --- events ---

    void toggle_fullscreen() {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        must_show_ = true;
    }

    // Every position from an event comes through here, button events included. moved is set only
    // when the mouse unit changes, so shifting between window pixels of the same unit goes
    // unreported.
    void pointer_at(int wx, int wy) {
        Viewport view = window_view();
        // The system's pointer is hidden over the picture, where ours is drawn.
        SDL_ShowCursor(view.contains(wx, wy) ? SDL_DISABLE : SDL_ENABLE);
        if (warp_pending_ && wx == warped_to_.x && wy == warped_to_.y) {
            warp_pending_ = false;  // the echo of our own warp: not a movement
            return;
        }
        MouseUnits at = window_to_mouse(wx, wy, view, picture_height());
        if (at.x != input_.x || at.y != input_.y) {
            input_.x = at.x;
            input_.y = at.y;
            input_.moved = true;
        }
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: input_.closed = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESTORED: must_show_ = true; break;
                    // The release may go to another window, which would leave a button held for
                    // good.
                    case SDL_WINDOWEVENT_FOCUS_LOST: input_.held = 0; break;
                    // pointer_at may have hidden the cursor, and no more motion will come from
                    // outside to bring it back.
                    case SDL_WINDOWEVENT_LEAVE: SDL_ShowCursor(SDL_ENABLE); break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION: pointer_at(e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN:
                // Sets the position first, so the program sees the click where it happened.
                pointer_at(e.button.x, e.button.y);
                input_.held |= button_bit(e.button.button);
                // Unlike held, this isn't cleared by the release, so a click that begins and ends
                // between two pumps is still seen.
                input_.pressed |= button_bit(e.button.button);
                break;
            case SDL_MOUSEBUTTONUP:
                pointer_at(e.button.x, e.button.y);
                input_.held &= ~button_bit(e.button.button);
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode key = e.key.keysym.sym;
                bool alt = e.key.keysym.mod & KMOD_ALT;
                if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                    // Ignoring repeats keeps a key held down from switching back and forth.
                    if (!e.key.repeat) toggle_fullscreen();
                    break;  // the window's own keys never reach the program
                }
                // Shortcuts with these modifiers aren't typing; the text branch below drops them
                // in the same way.
                if (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) break;
                std::string k = named_key(key);
                if (!k.empty()) input_.keys.push_back(k);
                break;
            }
            case SDL_TEXTINPUT: {
                if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) break;
                // The program turns Caps Lock off: letters come as Shift alone makes them.
                bool caps = SDL_GetModState() & KMOD_CAPS;
                // The text is UTF-8, and each byte of a non-ASCII character lies above '~', so
                // such a character is dropped whole.
                for (const char* c = e.text.text; *c; ++c) {
                    unsigned char u = static_cast<unsigned char>(*c);
                    if (u < ' ' || u > '~') continue;  // only plain ASCII reaches the program
                    char typed = *c;
                    // Swaps the case while Caps Lock is on: the A key alone arrives as 'A' and
                    // becomes 'a', and with Shift it arrives as 'a' and becomes 'A'.
                    if (caps && typed >= 'a' && typed <= 'z')
                        typed = char(typed - 'a' + 'A');
                    else if (caps && typed >= 'A' && typed <= 'Z')
                        typed = char(typed - 'A' + 'a');
                    input_.keys.push_back(std::string(1, typed));
                }
                break;
            }
            default: break;
        }
    }

    SdlHostOptions options_;
    Clock::time_point start_;
    double start_of_day_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    // Kept between pictures so that its memory is reused.
    std::vector<uint32_t> frame_;

    const Display* display_ = nullptr;
    PointerOverlay pointer_;
    uint64_t shown_version_ = UINT64_MAX;
    DisplayMode shown_mode_ = DisplayMode::text;
    PointerOverlay shown_pointer_;
    // Starts true, so the first present draws whatever the version and mode are.
    bool must_show_ = true;
    bool waiting_picture_ = false;
    double refresh_seconds_ = 1.0 / 60;
    Clock::time_point next_show_{};
    Clock::time_point last_events_{};

    GatheredInput input_;
    MouseUnits warped_to_;
    bool warp_pending_ = false;

    SDL_AudioDeviceID audio_ = 0;
    std::optional<Clock::time_point> audio_rest_at_;
    std::unique_ptr<SquareWave> synth_;
};

}  // namespace

std::unique_ptr<Host> open_sdl_host(const SdlHostOptions& options, std::string& error) {
    auto host = std::make_unique<SdlHost>(options);
    // On failure the host is destroyed here, which releases whatever open had already created;
    // error holds the reason.
    if (!host->open(error)) return nullptr;
    return host;
}

}  // namespace vmf
