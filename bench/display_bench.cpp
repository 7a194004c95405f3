#include <benchmark/benchmark.h>

#include "display/display.h"

namespace vmf {
namespace {

// A fill of the whole empty screen: one run per row, every row examined from
// both neighbours.
void full_screen_fill(benchmark::State& state, DisplayMode mode) {
    Display d;
    d.set_display_mode(mode);
    int colour = 1;
    for (auto _ : state) {
        d.flood_fill({5, 5}, colour);
        colour = colour % 15 + 1;  // a new colour each time, so every fill paints
        benchmark::DoNotOptimize(d.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * d.width() * d.height());
}

void BM_FloodFillFullScreen320x200(benchmark::State& state) {
    full_screen_fill(state, DisplayMode::low16);
}
BENCHMARK(BM_FloodFillFullScreen320x200);

void BM_FloodFillFullScreen640x350(benchmark::State& state) {
    full_screen_fill(state, DisplayMode::high16);
}
BENCHMARK(BM_FloodFillFullScreen640x350);

// A fill inside a ring of many short runs: the note-head case, made large.
void BM_FloodFillInsideEllipse(benchmark::State& state) {
    Display d;
    d.set_display_mode(DisplayMode::low16);
    int colour = 1;
    for (auto _ : state) {
        d.draw_ellipse({160, 100}, 90, colour);
        d.flood_fill({160, 100}, colour);
        colour = colour % 15 + 1;
        benchmark::DoNotOptimize(d.pixels().data());
    }
}
BENCHMARK(BM_FloodFillInsideEllipse);

void BM_EllipseRadius40(benchmark::State& state) {
    Display d;
    d.set_display_mode(DisplayMode::low16);
    for (auto _ : state) {
        d.draw_ellipse({160, 100}, 40, 14, 1.2f);
        benchmark::DoNotOptimize(d.pixels().data());
    }
}
BENCHMARK(BM_EllipseRadius40);

void BM_ArcRadius40(benchmark::State& state) {
    Display d;
    d.set_display_mode(DisplayMode::low16);
    for (auto _ : state) {
        d.draw_arc({160, 100}, 40, 14, {5.5f, 0.6f});
        benchmark::DoNotOptimize(d.pixels().data());
    }
}
BENCHMARK(BM_ArcRadius40);

void BM_PrintFullTextScreen(benchmark::State& state) {
    Display d;
    const std::string row(80, 'W');
    for (auto _ : state) {
        for (int r = 1; r <= 25; ++r) {
            d.set_text_cursor(r, 1);
            d.print_text(row);
        }
        benchmark::DoNotOptimize(d.pixels().data());
    }
}
BENCHMARK(BM_PrintFullTextScreen);

}  // namespace
}  // namespace vmf
