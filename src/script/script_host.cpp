#include "script/script_host.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "display/display.h"
#include "host/shown_text.h"
#include "host/stop_signals.h"

namespace vmf {

ScriptHost::ScriptHost(Script script, ScriptHostOptions options)
    : script_(std::move(script)), options_(std::move(options)) {
    script_running_ = !options_.hold_script;
}

ScriptHost::~ScriptHost() {
    std::string ignored;
    finish(ignored);
}

bool ScriptHost::open_outputs(std::string& error) {
    if (options_.audio_out.empty() || wav_.is_open()) return true;
    synth_ = std::make_unique<SquareWave>(kSampleRate);
    if (!wav_.open(options_.audio_out, kSampleRate)) {
        error = "cannot write the sound to " + shown(options_.audio_out) + ": " +
                std::error_code(errno, std::generic_category()).message();
        synth_.reset();
        return false;
    }
    return true;
}

bool ScriptHost::finish(std::string& error) {
    if (!wav_.is_open()) return true;
    if (!wav_.finish()) {
        error = "cannot write the sound to " + shown(options_.audio_out);
        // A cut-off sound file would pass for a whole, shorter one.
        std::error_code ec;
        if (std::filesystem::is_regular_file(options_.audio_out, ec)) {
            std::filesystem::remove(options_.audio_out, ec);
            if (!ec) error += " (the unfinished file was removed)";
        }
        return false;
    }
    return true;
}

void ScriptHost::start_script() {
    origin_ = now_;
    next_ = 0;
    script_running_ = true;
}

// --- the seam ---

void ScriptHost::present(const Display& display, const PointerOverlay& pointer) {
    display_ = &display;
    pointer_ = pointer;
    if (!pending_shots_.empty()) {
        auto names = std::move(pending_shots_);
        pending_shots_.clear();
        for (const auto& name : names) take_shot(name);
    }
}

void ScriptHost::pump(HostInput& input) {
    run_due_commands();
    input_.hand_over(input);
}

void ScriptHost::sleep(double seconds) {
    if (!(seconds > 0)) return;
    double length = std::ceil(seconds * double(kNanosPerSecond));
    ScriptTime target = now_ + (length < 1 ? 1 : static_cast<ScriptTime>(length));
    run_due_commands();
    // Step from one command's moment to the next, so that each takes effect in
    // the middle of the pause, as it stands then.
    while (now_ < target && !input_.closed) {
        ScriptTime next = target;
        if (script_running_) {
            ScriptTime due = next_ < script_.commands.size() ? origin_ + script_.commands[next_].at
                                                             : origin_ + script_.end;
            if (due > now_ && due < next) next = due;
        }
        // While sound is being made a long pause goes by in steps of a
        // second, so that a stop signal is seen within one.
        if (synth_ && next - now_ > kNanosPerSecond) next = now_ + kNanosPerSecond;
        advance_to(next);
        run_due_commands();
    }
}

double ScriptHost::seconds() { return double(now_) / double(kNanosPerSecond); }

double ScriptHost::start_time_of_day() { return options_.start_seconds; }

void ScriptHost::warp_pointer(int x, int y) {
    input_.x = x;
    input_.y = y;
}

void ScriptHost::speaker_on(double hz) {
    if (synth_) synth_->start(hz);
}

void ScriptHost::speaker_off() {
    if (synth_) synth_->stop();
}

bool ScriptHost::has_mouse() { return !options_.no_mouse; }

// --- the script ---

void ScriptHost::run_due_commands() {
    // A stop signal ends the run as the script's quit would.
    if (stop_signal()) input_.closed = true;
    if (!script_running_ || input_.closed) return;
    while (next_ < script_.commands.size() && origin_ + script_.commands[next_].at <= now_) {
        run(script_.commands[next_++]);
        if (input_.closed) return;
    }
    if (next_ == script_.commands.size() && origin_ + script_.end <= now_) input_.closed = true;
}

void ScriptHost::run(const ScriptCommand& command) {
    switch (command.action) {
        case ScriptAction::move:
            input_.x = command.x;
            input_.y = command.y;
            input_.moved = true;
            break;
        case ScriptAction::press:
            input_.held |= command.button;
            input_.pressed |= command.button;
            break;
        case ScriptAction::release: input_.held &= ~command.button; break;
        case ScriptAction::key: input_.keys.emplace_back(command.text); break;
        case ScriptAction::shot: take_shot(std::string(command.text)); break;
        case ScriptAction::midi:
            // Played at its own moment, even when taken in the middle of a step.
            input_.midi_notes.push_back(
                {command.x, double(origin_ + command.at) / double(kNanosPerSecond)});
            break;
        case ScriptAction::quit: input_.closed = true; break;
    }
}

void ScriptHost::take_shot(const std::string& name) {
    if (!display_) {
        // Nothing has been shown yet: the shot shows the first picture.
        pending_shots_.push_back(name);
        return;
    }
    Shot shot{name, seconds(), capture_picture(*display_), pointer_};
    bool written = true;
    if (!options_.shots_dir.empty()) {
        std::string path = (std::filesystem::path(options_.shots_dir) / (name + ".png")).string();
        std::string error;
        if (!write_png(shot.picture, path, error)) {
            // A run whose pictures are lost is no use: stop it here.
            failures_.push_back(error);
            input_.closed = true;
            written = false;
        }
    }
    if (written && shot_listener_) shot_listener_(shot);
    if (options_.keep_shots) shots_.push_back(std::move(shot));
}

// --- the clock and the sound ---

void ScriptHost::advance_to(ScriptTime t) {
    now_ = t;
    render_audio();
}

void ScriptHost::render_audio() {
    if (!synth_) return;
    // The sample that falls at now_, without overflowing on long runs.
    uint64_t whole = static_cast<uint64_t>(now_ / kNanosPerSecond);
    uint64_t part = static_cast<uint64_t>(now_ % kNanosPerSecond);
    uint64_t due = whole * kSampleRate + part * kSampleRate / kNanosPerSecond;
    int16_t buffer[4096];
    while (samples_done_ < due) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(due - samples_done_, std::size(buffer)));
        synth_->render(buffer, n);
        wav_.write({buffer, n});
        samples_done_ += n;
    }
}

}  // namespace vmf
