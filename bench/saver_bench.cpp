// How long one screen saver figure takes to draw, by kind, and what one check
// of the saver loop costs beside its pause.
#include <benchmark/benchmark.h>

#include <string>

#include "display/display.h"
#include "frame/flow.h"
#include "frame/program.h"
#include "frame/start_up.h"
#include "host/host.h"
#include "saver/saver_note.h"
#include "saver/screen_saver.h"

namespace {

using vmf::SaverNoteKind;

void BM_DrawSaverNote(benchmark::State& state) {
    const auto kind = static_cast<SaverNoteKind>(state.range(0));
    vmf::Display d;
    d.set_display_mode(vmf::DisplayMode::low256);
    for (auto _ : state) {
        vmf::draw_saver_note(d, 160, 100, 32 * 3 - 1, kind);
        benchmark::DoNotOptimize(d.pixels().data());
    }
}
BENCHMARK(BM_DrawSaverNote)->DenseRange(1, vmf::kSaverNoteKinds)->Unit(benchmark::kMicrosecond);

// A host on which time passes for free; the saver ends after a set number of
// checks by a typed Esc.
class CountingHost : public vmf::Host {
public:
    void present(const vmf::Display&, const vmf::PointerOverlay&) override {}
    void pump(vmf::HostInput& in) override {
        if (now_ >= end_at_) in.keys.push_back("\x1b");
    }
    void sleep(double s) override { now_ += s; }
    double seconds() override { return now_; }
    double start_time_of_day() override { return 12 * 3600; }
    void warp_pointer(int, int) override {}
    void speaker_on(double) override {}
    void speaker_off() override {}
    bool has_mouse() override { return true; }

    void end_after(double seconds) { end_at_ = now_ + seconds; }

private:
    double now_ = 0;
    double end_at_ = 0;
};

// Whole saver checks (key read, poll, figure, pause); the pause itself costs
// nothing here, so the time per check is the CPU a check takes.
void BM_SaverCheck(benchmark::State& state) {
    CountingHost host;
    vmf::Program p(host);
    p.dev.mouse_reset();
    p.random.seed(1);
    p.state.delay_unit = 1000;
    vmf::build_saver_palette(p.state.saver_palette);
    constexpr double kCheckSeconds = vmf::kPollPassSeconds + vmf::kTickSeconds / 10;
    constexpr int kChecks = 1000;
    for (auto _ : state) {
        host.end_after(kChecks * kCheckSeconds);
        vmf::run_screen_saver(p);
    }
    state.SetItemsProcessed(state.iterations() * kChecks);
    // Program time per check, to set the CPU time per check against.
    state.counters["program_ms_per_check"] = kCheckSeconds * 1000;
}
BENCHMARK(BM_SaverCheck)->Unit(benchmark::kMillisecond);

}  // namespace
