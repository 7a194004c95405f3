#include "window/sdl_audio.h"

#include <algorithm>
#include <cstdlib>

#include "window/quiet_standard_error.h"

namespace vmf {

namespace {

constexpr int kSampleRate = 44100;
// The sound device is closed after this long without a tone, so a silent
// program has no audio thread running.
constexpr std::chrono::milliseconds kCloseDelay{1000};
// Samples per buffer: about 23 ms, enough that a busy machine does not leave
// holes in a tone.
constexpr Uint16 kBufferSamples = 1024;
// How much later than its switch the speaker's sound changes: two buffers,
// so a switch is almost never too late for its sample.
constexpr int64_t kSwitchDelaySamples = 2 * kBufferSamples;

}  // namespace

void SdlSpeaker::on(double hz) {
    if (!device_) open();
    if (!device_) return;
    schedule(hz);
    close_at_.reset();
}

void SdlSpeaker::off() {
    tone_ended_ = Clock::now();
    if (!device_) return;
    schedule(0);
    close_at_ = tone_ended_ + kCloseDelay;
}

// Mended: a tone switched off and on again between two fills of the
// buffer left a buffer of silence inside held beeps.
// The speaker's switches reach the sound at the sample they were made
// at, a fixed delay later, not at the next buffer: a beep that follows
// another after a millisecond follows it after a millisecond, with no
// buffer of silence between, and every tone lasts its own length.
void SdlSpeaker::schedule(double hz) {
    SDL_LockAudioDevice(device_);
    auto now = Clock::now();
    if (switches_.empty() && synth_->silent()) {
        // From silence: a fresh start, so the delay never drifts.
        anchor_ = now;
        anchor_sample_ = rendered_ + kSwitchDelaySamples;
    }
    double since = std::chrono::duration<double>(now - anchor_).count();
    int64_t at = anchor_sample_ + static_cast<int64_t>(since * synth_->sample_rate());
    switches_.push_back({std::max(at, rendered_), hz});
    SDL_UnlockAudioDevice(device_);
}

void SdlSpeaker::fill(void* self, Uint8* stream, int length) {
    static_cast<SdlSpeaker*>(self)->render(reinterpret_cast<int16_t*>(stream), size_t(length) / 2);
}

void SdlSpeaker::render(int16_t* out, size_t count) {
    size_t done = 0;
    while (done < count) {
        while (!switches_.empty() && switches_.front().at <= rendered_) {
            if (switches_.front().hz > 0)
                synth_->start(switches_.front().hz);
            else
                synth_->stop();
            switches_.pop_front();
        }
        size_t n = count - done;
        if (!switches_.empty())
            n = std::min<size_t>(n, static_cast<size_t>(switches_.front().at - rendered_));
        synth_->render(out + done, n);
        done += n;
        rendered_ += static_cast<int64_t>(n);
    }
}

// It is never paused while open, so a tone is never cut by the device
// starting up again.
void SdlSpeaker::open() {
    if (failed_) return;
    // The sound thread fills the device's buffer in time even on a busy
    // machine: a late fill is a hole in a tone. It asks the system for
    // real-time scheduling (granted to root, or through RealtimeKit) and
    // runs at the highest ordinary priority where that is refused.
    SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
    // PulseAudio holds this much of the sound ahead (SDL asks it for one
    // buffer only), so a late fill on a busy machine is no hole either.
    setenv("PULSE_LATENCY_MSEC", "60", 0);
    QuietStandardError quiet;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failed_ = true;
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        failed_ = true;
        return;
    }
    synth_ = std::make_unique<SquareWave>(have.freq);
    SDL_PauseAudioDevice(device_, 0);
}

void SdlSpeaker::close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    switches_.clear();
    rendered_ = 0;
    close_at_.reset();
}

}  // namespace vmf
