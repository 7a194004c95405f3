/*
 * These tests check how a session is set up: the idle delay read from a command tail, the colour
 * ramps of a palette, the note range that goes with a clef mode, and the state start_up leaves
 * behind. The first three call one function on plain values. The last two run start_up on a
 * Program built over a FakeHost, whose clock shows how long a pause took.
 */
#include "frame/start_up.h"

#include <gtest/gtest.h>

#include "support/fake_host.h"

namespace vmf {
namespace {

ProgramOptions options_with(const char* tail, uint64_t seed) {
    ProgramOptions o;
    o.command_tail = tail;
    o.seed = seed;
    return o;
}

TEST(CommandLine, IdleDelayFromTheTail) {
    struct Case {
        const char* tail;
        int16_t seconds;
    };
    // An empty tail gives 25, while a tail with zero or no usable number gives 32000. Larger
    // numbers stop at 32767, the most an int16_t holds. In "25" the leading digit does not count,
    // though in "5" it does.
    const Case cases[] = {
        {"", 25},          {"T30", 30},       {"t30", 30},  {"  T30", 30},   {"T", 32000},
        {"T0", 32000},     {"X", 32000},      {"AT12", 12}, {"T 30", 32000}, {"25", 5},
        {"5", 5},          {"/T5", 5},        {"T5x", 5},   {"T30\r9", 30},  {"T99999", 32767},
        {"T32767", 32767}, {"T32768", 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_command_line(c.tail), c.seconds) << '"' << c.tail << '"';
}

TEST(SaverPalette, EightRampsOfThirtyTwoShades) {
    std::array<int32_t, 257> palette{};
    build_saver_palette(palette);
    // Colour n is element n + 1.
    EXPECT_EQ(palette[1], 12) << "colour 0: red 12";
    EXPECT_EQ(palette[32], 62) << "colour 31: red 62";
    // 65793 is 65536 + 256 + 1, which puts 62 in each of the three colour bytes; 65537 below
    // leaves out the middle (green) byte.
    EXPECT_EQ(palette[256], 62 * 65793) << "colour 255: grey 62";
    EXPECT_EQ(palette[33], 12 * 65537) << "colour 32: magenta 12";
    EXPECT_EQ(palette[0], 0);
    const int shades[] = {0,  12, 19, 24, 28, 32, 35, 37, 39, 41, 43, 44, 46, 47, 48, 49, 50,
                          52, 52, 53, 54, 55, 56, 57, 57, 58, 59, 59, 60, 61, 61, 62, 62};
    for (int i = 0; i <= 32; ++i) EXPECT_EQ(palette[i], shades[i]) << i;
}

TEST(ClefDefaultRange, ByClefMode) {
    SessionState s;
    for (auto [mode, range] : {std::pair{treble_clef_mode, NoteRange{1, 19}},
                               std::pair{bass_clef_mode, NoteRange{13, 31}},
                               std::pair{both_clefs_mode, NoteRange{1, 31}}}) {
        // The same session serves all three modes, so each call must replace the range left by the
        // one before.
        s.clef_mode = mode;
        apply_clef_default_range(s);
        EXPECT_EQ(s.note_range, range) << mode;
    }
}

TEST(StartUp, SetsTheInitialSession) {
    testing::FakeHost host;
    Program p(host);
    start_up(p, options_with("T30", 7));
    const SessionState& s = p.state;
    EXPECT_EQ(s.idle_delay_seconds, 30);
    EXPECT_EQ(p.seed, 7u);
    EXPECT_EQ(s.version_text, "        Version 3.0   ");
    EXPECT_EQ(s.selection_index, 1);
    EXPECT_EQ(s.accidental_choices, 8);
    EXPECT_FALSE(s.play_mode_on);
    EXPECT_EQ(s.note_range, (NoteRange{1, 19}));
    EXPECT_EQ(s.black_key_table[22], 31);
    EXPECT_EQ(s.black_key_table[23], 0);
    // The pause unit is calibrated to one clock tick: 18 units last 18 ticks.
    const double before = host.now;
    // One tick is 65536 / 1193182 s, about 0.055 s, so 18 units take about 0.989 s on the fake
    // clock.
    p.dev.pause_units(18, s.delay_unit);
    EXPECT_NEAR(host.now - before, 18 * 65536.0 / 1193182.0, 1e-9);
    EXPECT_EQ(p.display.mode(), DisplayMode::high16);
    EXPECT_EQ(p.display.text_rows(), 25);
}

TEST(StartUp, TheSameSeedGivesTheSameDraws) {
    testing::FakeHost h1, h2;
    Program a(h1), b(h2);
    start_up(a, options_with("", 42));
    start_up(b, options_with("", 42));
    // Each program has its own host, so equal draws depend on the seed and not on shared state.
    for (int i = 0; i < 100; ++i) {
        double x = a.random.next();
        EXPECT_EQ(x, b.random.next());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
}

}  // namespace
}  // namespace vmf
