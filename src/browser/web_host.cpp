#include "browser/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "browser/web_midi.h"
#include "display/display.h"
#include "host/gathered_input.h"
#include "host/input_translation.h"
#include "host/keys.h"
#include "host/presentation.h"
#include "host/touch_gestures.h"

namespace vmf {

namespace {

// What the page's listeners queue for the host (see web_install).
enum EventKind {
    kNone = 0,
    kMotion = 1,      // x, y, width, height: CSS pixels in the canvas
    kButtonDown = 2,  // x, y, width, height, button bit
    kButtonUp = 3,
    kNamedKey = 4,  // index into kPageKeys, modifier bits, repeat
    kText = 5,      // character code, modifier bits
    kFocusLost = 6,
    kRedraw = 7,
    kTouchStart = 8,  // x, y, width, height, finger
    kTouchMove = 9,
    kTouchEnd = 10,
    kTouchCancel = 11,
    kAnswerPad = 12,  // box 0 to 6, accidental (0 none, 1 sharp, 2 flat)
    kMidiCame = 13,   // a MIDI note or port came (web_midi): only a wake-up
};

constexpr char kPadAccidentals[] = {' ', '#', 'b'};

// The keys the page's listener tells apart, in the order of its table.
constexpr WindowKey kPageKeys[] = {WindowKey::enter,       WindowKey::escape, WindowKey::tab,
                                   WindowKey::backspace,   WindowKey::up,     WindowKey::down,
                                   WindowKey::left,        WindowKey::right,  WindowKey::f11,
                                   WindowKey::keypad_enter};

KeyModifiers page_modifiers(int bits) {
    KeyModifiers m;
    m.shift = bits & 1;
    m.ctrl = bits & 2;
    m.alt = bits & 4;
    m.gui = bits & 8;
    m.caps_lock = bits & 16;
    m.num_lock = bits & 32;
    return m;
}

WindowButton page_button(int bit) {
    switch (bit) {
        case kLeftButton: return WindowButton::left;
        case kRightButton: return WindowButton::right;
        case kMiddleButton: return WindowButton::middle;
        default: return WindowButton::other;
    }
}

// clang-format off
EM_JS(void, web_install, (), {
    var canvas = document.getElementById('screen');
    var W = Module.webHost = {
        canvas: canvas, context: canvas.getContext('2d', {alpha: false, desynchronized: true}), image: null,
        events: [], wake: null, frameDue: false, framePending: false, frames: 0,
        audio: null, oscillator: null, gain: null, hz: 0, switches: [], offset: null,
        quietTimer: null, wakes: 0,
        // The last switches as placed on the sound's clock: [time, hz, the
        // switch's own page time].
        placed: []
    };
    function push(e) {
        W.events.push(e);
        if (W.wake) W.wake();
    }
    function place(e) {
        var r = canvas.getBoundingClientRect();
        return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top),
                Math.round(r.width), Math.round(r.height)];
    }
    // The speaker: one square wave through a gain, made at the first click or
    // key (browsers allow no sound before) and suspended after a second of
    // silence, so a silent page leaves the browser's audio idle. Each switch is
    // placed on the sound's clock at its own time plus one offset, fixed when
    // the sound starts running, so the first tone after a rest is late by the
    // start-up but whole, and every tone keeps its length.
    function startAudio() {
        if (W.audio) return;
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        W.audio = new Context();
        W.gain = W.audio.createGain();
        W.gain.gain.value = 0;
        W.gain.connect(W.audio.destination);
        W.oscillator = W.audio.createOscillator();
        W.oscillator.type = 'square';
        W.oscillator.connect(W.gain);
        W.oscillator.start();
        W.audio.onstatechange = playSwitches;
        if (W.hz > 0) W.switches.push([performance.now() / 1000, W.hz]);
        else W.quietTimer = setTimeout(quieten, 1000);
    }
    function playSwitches() {
        var audio = W.audio;
        if (!audio || audio.state !== 'running' || !W.switches.length) return;
        var now = audio.currentTime;
        // Set anew when the sound's clock has fallen behind (a glitch).
        var late = W.offset === null ? 0 : W.switches[0][0] + W.offset - now;
        if (W.offset === null || late > 0.1) W.offset = now + 0.01 - W.switches[0][0];
        W.switches.forEach(function(s) {
            var at = Math.max(now, s[0] + W.offset);
            if (s[1] > 0) W.oscillator.frequency.setValueAtTime(s[1], at);
            // The window's synthesizer: a quarter of full scale, a 4 ms ramp.
            W.gain.gain.setTargetAtTime(s[1] > 0 ? 0.244 : 0, at, 0.0013);
            W.placed = W.placed.slice(-7).concat([[at, s[1], s[0]]]);
        });
        W.switches = [];
    }
    // A second after the last tone ended, with none since, the sound rests.
    function quieten() {
        W.quietTimer = null;
        if (!W.audio || W.hz > 0 || W.audio.state !== 'running') return;
        W.audio.suspend();
        W.offset = null;
    }
    Module.webSpeaker = function(hz) {
        if (hz === W.hz) return;
        W.hz = hz;
        if (!W.audio) return;
        W.switches.push([performance.now() / 1000, hz]);
        if (W.quietTimer) clearTimeout(W.quietTimer);
        W.quietTimer = hz > 0 ? null : setTimeout(quieten, 1000);
        if (W.audio.state === 'running') playSwitches();
        else if (hz > 0) W.audio.resume();
    };
    Module.webToggleFullscreen = function() {
        var stage = document.getElementById('stage') || canvas;
        if (document.fullscreenElement) document.exitFullscreen();
        else if (stage.requestFullscreen) stage.requestFullscreen().catch(function() {});
    };
    var buttonBits = [1, 4, 2];  // left, middle, right: the driver's bits
    canvas.addEventListener('mousemove', function(e) { push([1].concat(place(e))); });
    canvas.addEventListener('mousedown', function(e) {
        startAudio();
        canvas.focus();
        if (e.button < 3) push([2].concat(place(e), [buttonBits[e.button]]));
        e.preventDefault();
    });
    window.addEventListener('mouseup', function(e) {
        if (e.button < 3) push([3].concat(place(e), [buttonBits[e.button]]));
    });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    canvas.addEventListener('dblclick', function(e) { Module.webToggleFullscreen(); e.preventDefault(); });
    // The keys the window tells apart, by the order of kPageKeys.
    var named = {Enter: 0, Escape: 1, Esc: 1, Tab: 2, Backspace: 3, ArrowUp: 4, Up: 4,
                 ArrowDown: 5, Down: 5, ArrowLeft: 6, Left: 6, ArrowRight: 7, Right: 7, F11: 8};
    function modifiers(e) {
        return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
               (e.getModifierState('CapsLock') ? 16 : 0) | (e.getModifierState('NumLock') ? 32 : 0);
    }
    window.addEventListener('keydown', function(e) {
        startAudio();
        var m = modifiers(e);
        var code = e.key in named ? named[e.key] : -1;
        if (code === 0 && e.code === 'NumpadEnter') code = 9;
        if (code >= 0) push([4, code, m, e.repeat ? 1 : 0]);
        if (e.key.length === 1 && e.key >= ' ' && e.key <= '~') push([5, e.key.charCodeAt(0), m]);
        else if (code < 0) return;
        e.preventDefault();
    });
    window.addEventListener('blur', function() { push([6]); });
    window.addEventListener('resize', function() { push([7]); });
    document.addEventListener('fullscreenchange', function() { push([7]); });
    function touches(kind, e) {
        var r = canvas.getBoundingClientRect();
        for (var i = 0; i < e.changedTouches.length; ++i) {
            var t = e.changedTouches[i];
            push([kind, Math.floor(t.clientX - r.left), Math.floor(t.clientY - r.top),
                  Math.round(r.width), Math.round(r.height), t.identifier]);
        }
        e.preventDefault();
    }
    canvas.addEventListener('touchstart', function(e) { startAudio(); touches(8, e); },
                            {passive: false});
    canvas.addEventListener('touchmove', function(e) { touches(9, e); }, {passive: false});
    canvas.addEventListener('touchend', function(e) { touches(10, e); }, {passive: false});
    canvas.addEventListener('touchcancel', function(e) { touches(11, e); }, {passive: false});
    // The page's answer pad, where it has one: a press answers while a card
    // waits for an answer; its full-screen control switches full screen.
    var pad = document.getElementById('pad');
    if (pad) {
        pad.addEventListener('pointerdown', function(e) {
            var b = e.target.closest('button');
            e.preventDefault();
            startAudio();
            if (!b || b.dataset.box === undefined || !W.taking) return;
            push([12, Number(b.dataset.box), ' #b'.indexOf(b.dataset.accidental)]);
        });
        var full = document.getElementById('full');
        if (full) full.addEventListener('click', function() {
            Module.webToggleFullscreen();
            full.blur();
        });
    }
    W.taking = false;
});

EM_JS(void, web_taking_answers, (int taking), {
    var W = Module.webHost;
    W.taking = taking !== 0;
    var pad = document.getElementById('pad');
    if (pad) pad.classList.toggle('taking', W.taking);
});

// The oldest queued event into out[0..6]; its kind, or 0 when none is left.
EM_JS(int, web_next_event, (int* out), {
    var e = Module.webHost.events.shift();
    if (!e) return 0;
    for (var i = 0; i < 7; ++i) HEAP32[(out >> 2) + i] = i < e.length ? e[i] : 0;
    return e[0];
});

// Rests until input comes, a frame may be shown, or ms have passed.
EM_ASYNC_JS(void, web_wait, (double ms), {
    var W = Module.webHost;
    if (W.events.length || W.frameDue) return;
    await new Promise(function(resolve) {
        // No timer at all for a wait that only input ends (a timer's longest
        // delay is 2^31 - 1 ms; a longer one would fire at once).
        var timer = ms < 2147483647 ? setTimeout(resolve, Math.max(0, ms)) : null;
        W.wake = function() { if (timer !== null) clearTimeout(timer); resolve(); };
    });
    W.wake = null;
    W.wakes++;
});

// Asks for one animation frame, so a picture is shown at the display's pace.
EM_JS(void, web_request_frame, (), {
    var W = Module.webHost;
    if (W.framePending) return;
    W.framePending = true;
    requestAnimationFrame(function() {
        W.framePending = false;
        W.frameDue = true;
        if (W.wake) W.wake();
    });
});

EM_JS(int, web_frame_due, (), { return Module.webHost.frameDue ? 1 : 0; });

EM_JS(int, web_has_events, (), { return Module.webHost.events.length > 0 ? 1 : 0; });

// The RGBA pixels at their logical size onto the canvas.
EM_JS(void, web_show, (const unsigned char* rgba, int width, int height), {
    var W = Module.webHost;
    W.frameDue = false;
    if (W.canvas.width !== width || W.canvas.height !== height) {
        W.canvas.width = width;
        W.canvas.height = height;
        W.image = null;
    }
    if (!W.image) W.image = W.context.createImageData(width, height);
    W.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    W.context.putImageData(W.image, 0, 0);
    W.frames++;
    if (W.frames === 1) W.firstFrame = performance.now();
    W.lastFrame = performance.now();
});

EM_JS(void, web_speaker, (double hz), { Module.webSpeaker(hz); });

EM_JS(void, web_toggle_fullscreen, (), { Module.webToggleFullscreen(); });

EM_JS(double, web_time_of_day, (), {
    var d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
// clang-format on

// One tick of the clock, the window's poll pass.
constexpr double kTickSeconds = 65536.0 / 1193182.0;
// A pass in which the picture changed rests no longer than this.
constexpr double kDrawingPassSeconds = 0.010;
// A pass that merely waits wakes this long after the clock's next whole
// second, when a timer of the program (the saver's) may have run out, or
// after the moment the program named as its next (quiet_until).
constexpr double kPastTheSecond = 0.002;
// The screen saver's pictures are shown at least this far apart, each at the
// next frame after: about 11 a second on a 60 Hz display, one every fifth or
// sixth refresh (the window shows one every other), each
// with the figures drawn since the last, about six; a page's pictures and
// wakes cost the browser several times what they cost the window.
constexpr double kSaverPictureSeconds = 0.083;

class WebHost final : public Host {
public:
    explicit WebHost(const WebHostOptions& options)
        : options_(options), touch_(window_.gathered()) {
        web_install();
        web_midi_install();
        start_ = emscripten_get_now() / 1000.0;
        start_of_day_ = options.start_seconds ? double(*options.start_seconds) : web_time_of_day();
    }

    void present(const Display& display, const PointerOverlay& pointer) override {
        display_ = &display;
        pointer_ = pointer;
        show_if_due();
    }

    void pump(HostInput& input) override {
        take_events();
        web_midi_take(window_.gathered(), start_);
        // What came may be more than the program takes in one pass (keys
        // typed ahead): the next rest stays short, as after a drawing.
        events_handed_over_ = window_.gathered().hand_over(input);
    }

    void sleep(double seconds) override { wait(seconds, false); }

    void quiet_until(double until) override { quiet_until_ = until; }

    // Merely waiting (nothing drawn and no input since the last pass): rest
    // until input comes or the program's next moment of its own when it named
    // one (the idle timer's end; none at all on a screen that waits for input
    // alone), else the clock's next whole second, the finest step of the
    // program's timers in its waits. Input and the page's own timers (a
    // finger's hold) still end it. While the picture changes, and after
    // input, passes stay short, so drawings go on at their pace and keys
    // typed ahead are taken one a pass.
    void rest(double seconds) override {
        const double quiet = std::exchange(quiet_until_, 0.0) - this->seconds();
        bool drawing = events_handed_over_ || (display_ && display_->version() != rested_version_);
        if (display_) rested_version_ = display_->version();
        if (drawing) {
            seconds = std::min(seconds, kDrawingPassSeconds);
        } else if (quiet > 0) {
            seconds = std::max(seconds, quiet + kPastTheSecond);
        } else {
            double t = start_of_day_ + this->seconds();
            seconds = std::max(seconds, std::floor(t) + 1 - t + kPastTheSecond);
        }
        wait(seconds, true);
    }

    // The page's clock; in the screen saver it may run ahead (see wait).
    double seconds() override { return std::max(real_seconds(), ahead_until_); }

    double start_time_of_day() override { return start_of_day_; }

    // A page cannot move the system's pointer: the drawn one goes there, until
    // the mouse moves again.
    void warp_pointer(int x, int y) override { window_.warped(x, y, nullptr, now_ms()); }

    void taking_answers(bool taking) override {
        taking_answers_ = taking;
        web_taking_answers(taking);
    }

    void speaker_on(double hz) override { web_speaker(hz); }
    void speaker_off() override { web_speaker(0); }
    bool has_mouse() override { return !options_.no_mouse; }
    // As in the window: a pass rests up to a tick, ended at once by input.
    double poll_pass_seconds() override { return kTickSeconds; }

private:
    // Lets time pass in the browser's event loop; with wake_on_input, the
    // first input ends it.
    //
    // The screen saver draws a figure, waits a few milliseconds and looks for
    // input, without end; each wake of a page costs the browser about as
    // much as a picture. Its pictures are shown kSaverPictureSeconds apart,
    // so there its short waits are let pass at once on the program's clock,
    // which runs ahead of the page's by no more than that, and one wait of
    // the page catches up: the figures come at their pace, a picture at a
    // time, and input is seen within a picture.
    void wait(double seconds, bool wake_on_input) {
        const double deadline = this->seconds() + seconds;
        if (display_ && display_->mode() == DisplayMode::low256 && !web_has_events() &&
            deadline - real_seconds() <= kSaverPictureSeconds) {
            ahead_until_ = deadline;
            take_events();
            show_if_due();
            return;
        }
        while (true) {
            // A finger that turned into a hold is input as well.
            const unsigned held = window_.gathered().held;
            bool had_input = web_has_events();
            take_events();
            had_input = had_input || window_.gathered().held != held;
            show_if_due();
            if (wake_on_input && had_input) break;
            double now = real_seconds();
            if (now >= deadline) break;
            double wake = deadline;
            double touch = touch_.next_deadline();
            if (touch >= 0) wake = std::min(wake, std::max(touch, now));
            // A saver's picture waits for the end of a short wait.
            if (picture_due_at_ >= 0 && deadline - picture_due_at_ > kSaverPictureSeconds)
                wake = std::min(wake, std::max(picture_due_at_, now));
            // Whole milliseconds, not early: a timer may fire up to one early.
            web_wait(std::ceil((wake - now) * 1000.0));
        }
    }

    double real_seconds() const { return emscripten_get_now() / 1000.0 - start_; }

    int picture_height() const { return display_ ? display_->height() : 350; }

    Viewport canvas_view(const int* e) const { return Viewport{0, 0, e[3], e[4]}; }

    MouseUnits to_mouse(const int* e) const {
        return window_to_mouse(e[1], e[2], canvas_view(e), picture_height());
    }

    uint32_t now_ms() { return static_cast<uint32_t>(seconds() * 1000.0); }

    // The page's events as a window's: the window's rules turn them into the
    // program's keys, buttons and pointer, as for the SDL window.
    void take_events() {
        int e[7];
        while (int kind = web_next_event(e)) {
            ++window_.gathered().events;
            WindowEvent w;
            w.ms = now_ms();
            Viewport view{};
            switch (kind) {
                case kMotion:
                case kButtonDown:
                case kButtonUp:
                    if (options_.no_mouse) continue;
                    w.kind = kind == kMotion       ? WindowEvent::Kind::motion
                             : kind == kButtonDown ? WindowEvent::Kind::button_down
                                                   : WindowEvent::Kind::button_up;
                    w.x = e[1];
                    w.y = e[2];
                    view = canvas_view(e);
                    if (kind != kMotion) w.button = page_button(e[5]);
                    if (kind == kButtonDown) window_.gathered().finger = false;
                    if (finger_pointer_) must_show_ = true;
                    finger_pointer_ = false;
                    break;
                case kNamedKey:
                    if (e[1] < 0 || e[1] >= int(std::size(kPageKeys))) continue;
                    w.kind = WindowEvent::Kind::key_down;
                    w.key = kPageKeys[e[1]];
                    w.modifiers = page_modifiers(e[2]);
                    w.repeat = e[3] != 0;
                    break;
                case kText:
                    w.kind = WindowEvent::Kind::text;
                    w.text = std::string(1, char(e[1]));
                    w.modifiers = page_modifiers(e[2]);
                    break;
                case kFocusLost: w.kind = WindowEvent::Kind::focus_lost; break;
                case kRedraw: w.kind = WindowEvent::Kind::redraw; break;
                case kAnswerPad:
                    if (options_.no_mouse || !taking_answers_ || e[1] < 0 || e[1] > 6 || e[2] < 0 ||
                        e[2] > 2)
                        continue;
                    touch_.answer_pad(e[1], kPadAccidentals[e[2]]);
                    finger_pointer_ = true;
                    continue;
                case kTouchStart:
                case kTouchMove:
                case kTouchEnd: {
                    if (options_.no_mouse) continue;
                    finger_pointer_ = true;
                    MouseUnits at = to_mouse(e);
                    double t = seconds();
                    if (kind == kTouchStart) touch_.finger_down(e[5], at.x, at.y, t);
                    if (kind == kTouchMove) touch_.finger_moved(e[5], at.x, at.y, t);
                    if (kind == kTouchEnd) touch_.finger_up(e[5], at.x, at.y, t);
                    continue;
                }
                case kTouchCancel: touch_.cancel(); continue;
                default: continue;
            }
            WindowEffects effects = window_.take(w, view, picture_height());
            if (effects.toggle_fullscreen) web_toggle_fullscreen();
            if (effects.redraw) must_show_ = true;
        }
        touch_.tick(seconds());
    }

    // Shows the picture when it or the pointer changed, at the next animation
    // frame; an unchanged picture asks for no frames at all.
    void show_if_due() {
        if (!display_) return;
        // After a finger the pointer is not drawn, until the mouse moves.
        PointerOverlay pointer = pointer_;
        if (finger_pointer_) pointer.visible = false;
        bool changed = must_show_ || display_->version() != shown_version_ ||
                       display_->mode() != shown_mode_ || !same_pointer(pointer, shown_pointer_);
        if (!changed) return;
        if (display_->mode() == DisplayMode::low256) {
            // The screen saver changes the picture without pause: its
            // pictures are shown at their own pace, kSaverPictureSeconds
            // apart, straight from the waits' timer. Asking for every
            // animation frame would keep the browser drawing at the
            // display's rate.
            double now = real_seconds();
            if (now < next_saver_picture_) {
                picture_due_at_ = next_saver_picture_;
                return;
            }
            next_saver_picture_ = now + kSaverPictureSeconds;
        } else if (!web_frame_due()) {
            web_request_frame();
            return;
        }
        picture_due_at_ = -1;
        compose_picture(*display_, pointer, frame_);
        rgba_.resize(frame_.size() * 4);
        for (size_t i = 0; i < frame_.size(); ++i) {
            uint32_t p = frame_[i];
            rgba_[4 * i] = uint8_t(p >> 16);
            rgba_[4 * i + 1] = uint8_t(p >> 8);
            rgba_[4 * i + 2] = uint8_t(p);
            rgba_[4 * i + 3] = 255;
        }
        web_show(rgba_.data(), display_->width(), display_->height());
        shown_version_ = display_->version();
        shown_mode_ = display_->mode();
        shown_pointer_ = pointer;
        must_show_ = false;
    }

    WebHostOptions options_;
    WindowInput window_;
    TouchGestures touch_;
    double start_ = 0;
    double start_of_day_ = 0;

    const Display* display_ = nullptr;
    PointerOverlay pointer_;
    uint64_t shown_version_ = UINT64_MAX;
    uint64_t rested_version_ = UINT64_MAX;
    DisplayMode shown_mode_ = DisplayMode::text;
    PointerOverlay shown_pointer_;
    bool must_show_ = true;
    bool finger_pointer_ = false;  // the last pointing was a finger's
    bool taking_answers_ = false;
    double next_saver_picture_ = 0;
    double picture_due_at_ = -1;       // a saver's picture waits until then
    double ahead_until_ = 0;           // the program's clock is at least this
    double quiet_until_ = 0;           // the hint for the next rest, in program time
    bool events_handed_over_ = false;  // the last pump handed events over
    std::vector<uint32_t> frame_;
    std::vector<uint8_t> rgba_;
};

}  // namespace

std::unique_ptr<Host> open_web_host(const WebHostOptions& options) {
    return std::make_unique<WebHost>(options);
}

}  // namespace vmf
