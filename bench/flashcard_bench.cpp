// A whole card from the cleared screen to its second staff, the faces'
// drawing without their pauses, and the hint's save, draw and restore.
#include <benchmark/benchmark.h>

#include "still_host.h"

#include "display/display.h"
#include "frame/program.h"
#include "frame/start_up.h"
#include "music/card_draw.h"
#include "screens/flashcard/card_flow.h"
#include "screens/flashcard/faces.h"
#include "screens/flashcard/hint.h"
#include "staff/staff.h"

namespace {

using vmf::bench::StillHost;

struct Practice {
    StillHost host;
    vmf::Program p{host};
    Practice() {
        vmf::ProgramOptions options;
        options.seed = 1;
        vmf::start_up(p, options);
        // every clef and key, so the mean covers signatures of all sizes
        p.state.selection_index = 12;
        p.state.clef_mode = vmf::both_clefs_mode;
        p.state.note_range = {1, 31};
        p.display.set_display_mode(vmf::DisplayMode::low16);
        p.dev.mouse_reset();
    }
    void new_card() {
        p.display.clear_screen();
        vmf::choose_next_card(p);
        vmf::draw_card_screen(p);
        vmf::redraw_staff_lines(p);
    }
};

void BM_WholeCard(benchmark::State& state) {
    Practice s;
    for (auto _ : state) {
        s.new_card();
        benchmark::DoNotOptimize(s.p.display.pixels().data());
    }
}
BENCHMARK(BM_WholeCard)->Unit(benchmark::kMicrosecond);

// The face over a card, then the head's block put back for the next round.
template <void (*draw_face)(vmf::Program&)>
void BM_Face(benchmark::State& state) {
    Practice s;
    s.new_card();
    s.p.state.delay_unit = 0;  // no pauses: the drawing alone
    const float cx = s.p.state.note_head_x;
    const float cy = s.p.state.note_head_y;
    const vmf::Point corner{cx - 16, cy - 12};
    const vmf::ScreenBlock head = s.p.display.save_block(corner, {cx + 16, cy + 12});
    for (auto _ : state) {
        draw_face(s.p);
        s.p.display.put_block(corner, head, vmf::PutMode::copy);
        benchmark::DoNotOptimize(s.p.display.pixels().data());
    }
}
BENCHMARK(BM_Face<vmf::show_happy_face>)->Name("BM_HappyFace")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Face<vmf::show_sad_face>)->Name("BM_SadFace")->Unit(benchmark::kMicrosecond);

// Saved, drawn (keyboard, label, hand) and put back; no button is held and
// the pause is empty.
void BM_Hint(benchmark::State& state) {
    Practice s;
    s.new_card();
    s.p.state.delay_unit = 0;
    s.p.state.last_key.assign(1, 'h');  // (a literal trips a false -Wrestrict in GCC 12)
    for (auto _ : state) {
        vmf::show_hint(s.p);
        benchmark::DoNotOptimize(s.p.display.pixels().data());
    }
}
BENCHMARK(BM_Hint)->Unit(benchmark::kMicrosecond);

}  // namespace
