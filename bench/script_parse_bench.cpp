// Reading and parsing a 50 MB script, as a scripted run does: the time, and
// the peak of the memory it allocates (counter peak_per_byte: peak bytes
// allocated per byte of script; kept_per_byte: what the parsed script keeps).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "app/scripted_run.h"

namespace {

constexpr size_t kScriptBytes = 50'000'000;

// The kinds of line a long script is made of.
const char* const kLines[] = {
    "move 123 45\n",                           // one command a line
    "click right 300 100\n",                   // three commands a line
    "click left 20 30\nkey a\nwait 0.1\n",     // a typical drill
    "# nothing but a comment on this line\n",  // no command at all
};

// The bytes allocated with new while counting is on, and their peak.
bool g_counting = false;
size_t g_in_use = 0;
size_t g_peak = 0;

void start_counting() {
    g_in_use = 0;
    g_peak = 0;
    g_counting = true;
}

std::string write_script(const char* line) {
    std::string path = "/tmp/flashcards-bench-" + std::to_string(::getpid()) + ".script";
    std::string text;
    text.reserve(kScriptBytes + 64);
    while (text.size() < kScriptBytes) text += line;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void BM_LoadScript50MB(benchmark::State& state) {
    const std::string path = write_script(kLines[state.range(0)]);
    double peak_bytes = 0;
    double kept_bytes = 0;
    size_t commands = 0;
    for (auto _ : state) {
        start_counting();
        std::string error;
        auto script = vmf::load_script(path, error);
        g_counting = false;
        if (!script) state.SkipWithError(error.c_str());
        commands = script ? script->commands.size() : 0;
        peak_bytes = double(g_peak);
        kept_bytes = double(g_in_use);
        benchmark::DoNotOptimize(script);
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kScriptBytes));
    state.counters["commands"] = double(commands);
    state.counters["peak_MB"] = peak_bytes / 1e6;
    state.counters["peak_per_byte"] = peak_bytes / double(kScriptBytes);
    state.counters["kept_per_byte"] = kept_bytes / double(kScriptBytes);
}
BENCHMARK(BM_LoadScript50MB)
    ->ArgName("line_kind")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

// Counting allocations: the usable size of each block, as malloc gives it.
void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (g_counting) {
        g_in_use += malloc_usable_size(p);
        if (g_in_use > g_peak) g_peak = g_in_use;
    }
    return p;
}

void operator delete(void* p) noexcept {
    if (p && g_counting) g_in_use -= std::min(g_in_use, malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, size_t) noexcept { operator delete(p); }
