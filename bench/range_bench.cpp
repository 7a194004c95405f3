// Drawing the note range screen from its start, and redrawing the keyboard
// with its arrows after a drag.
#include <benchmark/benchmark.h>

#include "still_host.h"

#include "frame/program.h"
#include "frame/start_up.h"
#include "screens/range/range_page.h"

namespace {

using vmf::bench::StillHost;

struct RangeScreen {
    StillHost host;
    vmf::Program p{host};
    // The members are built in order of declaration, so host exists before p is made from it. The
    // pointer and the range 5 to 27 are set after start_up, so both benchmarks draw with these
    // values.
    RangeScreen() {
        vmf::ProgramOptions options;
        options.seed = 1;
        vmf::start_up(p, options);
        p.state.range_pointer_x = 330;
        p.state.range_pointer_y = 185;
        p.state.note_range = {5, 27};
    }
};

void BM_DrawNoteRangeScreen(benchmark::State& state) {
    RangeScreen s;
    for (auto _ : state) {
        vmf::draw_note_range_screen(s.p);
        benchmark::DoNotOptimize(s.p.display.pixels().data());
    }
}
BENCHMARK(BM_DrawNoteRangeScreen)->Unit(benchmark::kMicrosecond);

void BM_DrawRangeArrows(benchmark::State& state) {
    RangeScreen s;
    // The whole screen is drawn once, outside the timed loop. Each round then draws the arrows
    // over the result of the round before, without a fresh screen.
    vmf::draw_note_range_screen(s.p);
    for (auto _ : state) {
        vmf::draw_range_arrows(s.p);
        benchmark::DoNotOptimize(s.p.display.pixels().data());
    }
}
BENCHMARK(BM_DrawRangeArrows)->Unit(benchmark::kMicrosecond);

}  // namespace
