// One card's staff, clef, note and key signature with the second staff, over
// a spread of cards; the piano keyboard with the hand; and the card draw.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "display/display.h"
#include "music/card_draw.h"
#include "staff/clef.h"
#include "staff/key_signature.h"
#include "staff/keyboard.h"
#include "staff/note.h"
#include "staff/staff.h"

namespace {

// One card as plain numbers, which BM_CardStaff casts to the staff's own types.
struct CardSpec {
    int clef, step, kind, count, value, dot_roll;
};

// Both clefs, every step and note value, and key signatures of every size.
std::vector<CardSpec> spread_of_cards() {
    std::vector<CardSpec> cards;
    // n runs on through all three loops and is not reset, giving 2 * 19 * 6 = 228 cards. As 3 and
    // 8 share no factor, each kind meets each count within 24 cards.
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

constexpr int kInk = 0;

struct Staff {
    vmf::Display d;
    // The array has 26 places but only 23 are filled below; the last three stay 0.
    std::array<float, 26> black_keys{};
    Staff() {
        d.set_display_mode(vmf::DisplayMode::low16);
        constexpr float kBlackKeys[23] = {0,  2,  3,  5,  6,  7,  9,  10, 12, 13, 14, 16,
                                          17, 19, 20, 21, 23, 24, 26, 27, 28, 30, 31};
        for (int i = 0; i < 23; ++i) black_keys[size_t(i)] = kBlackKeys[i];
    }
};

void BM_CardStaff(benchmark::State& state) {
    Staff st;
    std::vector<CardSpec> cards = spread_of_cards();
    size_t i = 0;
    for (auto _ : state) {
        // The index wraps after the last card, so a long run goes through the spread again and
        // again.
        const CardSpec& c = cards[i++ % cards.size()];
        const vmf::Clef clef = vmf::Clef(c.clef);
        // The count goes to the kind it belongs to and the other stays 0. Card n = 5 has kind 2
        // and count 5; a kind that is neither sharp nor flat drops its count.
        const vmf::KeySignature key{vmf::KeyKind(c.kind), c.kind == vmf::sharp_key ? c.count : 0,
                                    c.kind == vmf::flat_key ? c.count : 0};
        const vmf::NoteLook note{
            c.step, vmf::NoteValue(c.value), c.dot_roll == 3, {250, vmf::staff_y(c.step)}};
        // Painting the area in colour 15 removes the card before; this is part of the measured
        // time.
        st.d.fill_box({0, 0}, {319, 199}, 15);
        vmf::draw_staff(st.d, kInk);
        vmf::draw_clef(st.d, clef, kInk);
        vmf::draw_note(st.d, note, kInk);
        vmf::draw_key_signature(st.d, clef, key, kInk);
        // The lines come again last so that they lie over the clef, note and signature.
        vmf::draw_staff(st.d, kInk);
        benchmark::DoNotOptimize(st.d.pixels().data());
    }
}
BENCHMARK(BM_CardStaff)->Unit(benchmark::kMicrosecond);

void BM_KeyboardWithHand(benchmark::State& state) {
    Staff st;
    st.d.fill_box({0, 0}, {319, 199}, 15);
    vmf::StaffPosition position = 1;
    for (auto _ : state) {
        vmf::draw_keyboard(st.d, st.black_keys, 0, kInk);
        // Odd places take the sharp and even ones the flat, so the hand moves to both kinds of
        // anchor. The place goes from 31 back to 1.
        vmf::draw_hand(st.d, vmf::key_anchor(position, position % 2 ? "#" : "b"));
        position = position % 31 + 1;
        benchmark::DoNotOptimize(st.d.pixels().data());
    }
}
BENCHMARK(BM_KeyboardWithHand)->Unit(benchmark::kMicrosecond);

void BM_DrawCardNarrowRange(benchmark::State& state) {
    // Seeded once before the loop, so the rounds continue one sequence instead of repeating the
    // same draw.
    vmf::Random random(1);
    vmf::CardSettings settings;
    settings.selection_index = 12;  // both clefs, flat and sharp keys
    settings.clef_mode = vmf::both_clefs_mode;
    settings.note_range = {16, 16};  // one card in 38 is accepted
    for (auto _ : state) {
        vmf::Card card = vmf::choose_card(settings, random);
        benchmark::DoNotOptimize(card.step);
    }
}
BENCHMARK(BM_DrawCardNarrowRange)->Unit(benchmark::kMicrosecond);

}  // namespace
