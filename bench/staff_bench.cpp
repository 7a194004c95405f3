// One card's staff, clef, note and key signature with the second staff, over
// a spread of cards; the piano keyboard with the hand; and the card draw.
#include <benchmark/benchmark.h>

#include "still_host.h"

#include <vector>

#include "frame/program.h"
#include "music/card_draw.h"
#include "staff/clef.h"
#include "staff/key_signature.h"
#include "staff/keyboard.h"
#include "staff/note.h"
#include "staff/staff.h"

namespace {

using vmf::bench::StillHost;

struct Card {
    int clef, step, kind, count, value, dot_roll;
};

// Both clefs, every step and note value, and key signatures of every size.
std::vector<Card> spread_of_cards() {
    std::vector<Card> cards;
    int n = 0;
    for (int clef : {vmf::treble_clef, vmf::bass_clef}) {
        for (int step = 0; step <= 18; ++step) {
            for (int value = 0; value <= 5; ++value, ++n) {
                cards.push_back({clef, step, n % 3, n % 8, value, n % 5});
            }
        }
    }
    return cards;
}

struct Staff {
    StillHost host;
    vmf::Program p{host};
    Staff() {
        p.display.set_display_mode(vmf::DisplayMode::low16);
        constexpr float kBlackKeys[23] = {0,  2,  3,  5,  6,  7,  9,  10, 12, 13, 14, 16,
                                          17, 19, 20, 21, 23, 24, 26, 27, 28, 30, 31};
        for (int i = 0; i < 23; ++i) p.state.black_key_table[size_t(i)] = kBlackKeys[i];
    }
    void set(const Card& c) {
        vmf::SessionState& s = p.state;
        s.card_clef = c.clef;
        s.card_step = c.step;
        s.card_key_kind = c.kind;
        s.card_sharps = c.kind == vmf::sharp_key ? c.count : 0;
        s.card_flats = c.kind == vmf::flat_key ? c.count : 0;
        s.card_note_value = c.value;
        s.card_dot_roll = c.dot_roll;
        s.note_head_y = vmf::staff_y(c.step);
    }
};

void BM_CardStaff(benchmark::State& state) {
    Staff st;
    std::vector<Card> cards = spread_of_cards();
    size_t i = 0;
    for (auto _ : state) {
        st.set(cards[i++ % cards.size()]);
        st.p.display.fill_box({0, 0}, {319, 199}, 15);
        vmf::draw_staff(st.p, false);
        vmf::draw_clef(st.p);
        vmf::draw_note(st.p);
        vmf::draw_key_signature(st.p);
        vmf::draw_staff(st.p, true);
        benchmark::DoNotOptimize(st.p.display.pixels().data());
    }
}
BENCHMARK(BM_CardStaff)->Unit(benchmark::kMicrosecond);

void BM_KeyboardWithHand(benchmark::State& state) {
    Staff st;
    st.p.display.fill_box({0, 0}, {319, 199}, 15);
    vmf::StaffPosition position = 1;
    for (auto _ : state) {
        vmf::draw_keyboard(st.p);
        vmf::draw_hand(st.p, vmf::key_anchor(position, position % 2 ? "#" : "b"));
        position = position % 31 + 1;
        benchmark::DoNotOptimize(st.p.display.pixels().data());
    }
}
BENCHMARK(BM_KeyboardWithHand)->Unit(benchmark::kMicrosecond);

void BM_DrawCardNarrowRange(benchmark::State& state) {
    Staff st;
    st.p.random.seed(1);
    st.p.state.selection_index = 12;  // both clefs, flat and sharp keys
    st.p.state.clef_mode = vmf::both_clefs_mode;
    st.p.state.note_range = {16, 16};  // one card in 38 is accepted
    for (auto _ : state) {
        vmf::draw_card(st.p);
        benchmark::DoNotOptimize(st.p.state.card_step);
    }
}
BENCHMARK(BM_DrawCardNarrowRange)->Unit(benchmark::kMicrosecond);

}  // namespace
