// The headless host: a virtual clock that moves only when the program sleeps,
// input from a script, pictures written as PNG shots and the speaker written
// as a WAV file. Same script, options and build: same run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/gathered_input.h"
#include "host/host.h"
#include "host/picture.h"
#include "host/square_wave.h"
#include "script/script.h"
#include "sound_file/wav_writer.h"

namespace vmf {

struct ScriptHostOptions {
    int start_seconds = 12 * 3600;  // the time of day at program time 0
    bool no_mouse = false;
    // Where shots are written as NAME.png; empty keeps them in memory only.
    std::string shots_dir{};
    bool keep_shots = false;  // also keep every shot in memory (for tests)
    std::string audio_out{};  // WAV file of the speaker; empty for none
    // The script's clock stands still (and the script does not end) until
    // start_script(); lets a test set the program up first.
    bool hold_script = false;
};

struct Shot {
    std::string name;
    double t = 0;  // program time when it was taken
    Picture picture;
    PointerOverlay pointer;  // as the window would draw it over the picture then
};

class ScriptHost : public Host {
public:
    static constexpr int kSampleRate = 44100;

    ScriptHost(Script script, ScriptHostOptions options);
    ~ScriptHost() override;

    // Opens the audio output; false with a message when it cannot be written.
    bool open_outputs(std::string& error);
    // Completes the audio file; false with a message when anything failed.
    bool finish(std::string& error);

    // The script's times count from now (see hold_script).
    void start_script();
    // A shot could not be written: the run stops and ends with status 2.
    bool failed() const { return !failures_.empty(); }
    const std::vector<std::string>& failures() const { return failures_; }
    const std::vector<Shot>& shots() const { return shots_; }
    // Told of every shot as it is taken (the picture is not drawn into it).
    void on_shot(std::function<void(const Shot&)> listener) {
        shot_listener_ = std::move(listener);
    }
    // The pointer where the script last put it (or the program warped it).
    int pointer_x() const { return input_.x; }
    int pointer_y() const { return input_.y; }

    // --- the seam ---
    void present(const Display& display, const PointerOverlay& pointer) override;
    void pump(HostInput& input) override;
    void sleep(double seconds) override;
    double seconds() override;
    double start_time_of_day() override;
    void warp_pointer(int x, int y) override;
    void speaker_on(double hz) override;
    void speaker_off() override;
    bool has_mouse() override;

private:
    void run_due_commands();  // everything due at or before now_
    void run(const ScriptCommand& command);
    void take_shot(const std::string& name);
    void advance_to(ScriptTime t);
    void render_audio();  // the speaker's sound up to now_

    Script script_;
    ScriptHostOptions options_;
    size_t next_ = 0;
    ScriptTime now_ = 0;
    ScriptTime origin_ = 0;  // program time at which the script's time 0 falls
    bool script_running_ = true;
    const Display* display_ = nullptr;
    PointerOverlay pointer_;                  // as last presented
    std::vector<std::string> pending_shots_;  // asked for before the first picture

    // what the next pump reports
    GatheredInput input_;

    std::vector<Shot> shots_;
    std::function<void(const Shot&)> shot_listener_;
    std::vector<std::string> failures_;

    std::unique_ptr<SquareWave> synth_;
    WavWriter wav_;
    uint64_t samples_done_ = 0;
};

}  // namespace vmf
