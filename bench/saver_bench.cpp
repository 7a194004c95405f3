// How long one screen saver figure takes to draw, by kind, and what one check
// of the saver loop costs beside its pause.
#include <benchmark/benchmark.h>

#include "still_host.h"

#include <string>

#include "display/display.h"
#include "frame/flow.h"
#include "frame/program.h"
#include "frame/start_up.h"
#include "host/host.h"
#include "saver/saver_note.h"
#include "saver/screen_saver.h"

namespace {

using vmf::bench::StillHost;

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

// Whole saver checks (key read, poll, figure, pause); the pause itself costs
// nothing here, so the time per check is the CPU a check takes.
void BM_SaverCheck(benchmark::State& state) {
    StillHost host;
    vmf::Program p(host);
    p.dev.mouse_reset();
    p.random.seed(1);
    p.state.delay_unit = 1000;
    vmf::build_saver_palette(p.state.saver_palette);
    constexpr double kCheckSeconds = 0.001 + vmf::kTickSeconds / 10;
    constexpr int kChecks = 1000;
    for (auto _ : state) {
        host.esc_after(kChecks * kCheckSeconds);
        vmf::run_screen_saver(p);
    }
    state.SetItemsProcessed(state.iterations() * kChecks);
    // Program time per check, to set the CPU time per check against.
    state.counters["program_ms_per_check"] = kCheckSeconds * 1000;
}
BENCHMARK(BM_SaverCheck)->Unit(benchmark::kMillisecond);

}  // namespace
