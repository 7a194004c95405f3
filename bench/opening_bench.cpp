// Drawing the opening screen with its marks, and the main help page.
#include <benchmark/benchmark.h>

#include "still_host.h"

#include "frame/program.h"
#include "frame/start_up.h"
#include "screens/opening/main_help.h"
#include "screens/opening/opening_draw.h"

namespace {

using vmf::bench::StillHost;

struct Started {
    StillHost host;
    vmf::Program p{host};
    Started() {
        vmf::ProgramOptions options;
        options.seed = 1;
        vmf::start_up(p, options);
    }
};

void BM_OpeningScreen(benchmark::State& state) {
    Started s;
    for (auto _ : state) {
        vmf::draw_opening_screen(s.p);
        vmf::draw_selection_marks(s.p);
        benchmark::DoNotOptimize(s.p.display.pixels().data());
    }
}
BENCHMARK(BM_OpeningScreen)->Unit(benchmark::kMicrosecond);

// The page is drawn and left at once: a key is waiting at its first poll.
void BM_MainHelpPage(benchmark::State& state) {
    Started s;
    s.host.esc_after(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vmf::run_main_help(s.p));
        benchmark::DoNotOptimize(s.p.display.pixels().data());
    }
}
BENCHMARK(BM_MainHelpPage)->Unit(benchmark::kMicrosecond);

}  // namespace
