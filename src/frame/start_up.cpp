#include "frame/start_up.h"

#include <cctype>
#include <cmath>

namespace vmf {

namespace {

constexpr float kBlackKeys[23] = {0,  2,  3,  5,  6,  7,  9,  10, 12, 13, 14, 16,
                                  17, 19, 20, 21, 23, 24, 26, 27, 28, 30, 31};

}  // namespace

int16_t parse_command_line(std::string_view raw) {
    std::string tail;
    size_t start = raw.find_first_not_of(' ');
    if (start != std::string_view::npos)
        raw.remove_prefix(start);
    else
        raw = {};
    for (char c : raw) {
        if (c == '\r' || c == '\0') break;
        tail += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    if (tail.empty()) return 25;
    // Look for the "T"; at most the first length - 1 characters are examined,
    // and the scan leaves position just after the last character it read.
    size_t position = 1;
    std::string current;
    while (current != "T" && tail.size() > position) {
        current = std::string(1, tail[position - 1]);
        ++position;
    }
    current = "0";
    std::string digits;
    while (current.size() == 1 && current[0] >= '0' && current[0] <= '9') {
        current = position <= tail.size() ? std::string(1, tail[position - 1]) : std::string();
        ++position;
        digits += current;
    }
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Mended: the delay is a 16-bit count of seconds; a longer one is held
        // at the longest instead of wrapping round to a short or negative one.
        if (value > 32767) value = 32767;
    }
    // Kept: no digits, or zero (a tail of T or T0), means 32000 seconds.
    if (value == 0) value = 32000;
    return static_cast<int16_t>(value);
}

void build_saver_palette(std::array<int32_t, 257>& palette) {
    palette.fill(0);
    for (int i = 0; i <= 32; ++i) {
        int32_t shade = static_cast<int32_t>(std::floor(std::log(double(i + 1)) * 18));
        palette[224 + i] = shade * 65793;
        palette[192 + i] = shade * 65793;
        palette[160 + i] = shade * 65792;
        palette[128 + i] = shade * 256;
        palette[96 + i] = shade * 257;
        palette[64 + i] = shade * 65536;
        palette[32 + i] = shade * 65537;
        palette[i] = shade * 1;
    }
}

void load_black_key_table(SessionState& s) {
    s.black_key_table.fill(0);
    for (int i = 0; i < 23; ++i) s.black_key_table[i] = kBlackKeys[i];
}

void apply_clef_default_range(SessionState& s) { s.note_range = default_note_range(s.clef_mode); }

void start_up(Program& p, const ProgramOptions& options) {
    SessionState& s = p.state;
    s.version_text = kVersionText;
    p.dev.caps_lock_off();
    p.seed = options.seed ? *options.seed : static_cast<uint64_t>(p.dev.tick_counter());
    p.random.seed(p.seed);
    s.hint_area_image = ScreenBlock{};
    load_black_key_table(s);
    s.range_image_buffers = {};
    s.delay_unit = p.dev.calibrate_delay_unit();
    build_saver_palette(s.saver_palette);
    s.idle_delay_seconds = 25;
    s.idle_delay_seconds = parse_command_line(options.command_tail);
    p.display.set_display_mode(DisplayMode::high16);
    p.display.set_text_rows(25);
    s.selection_index = 1;
    s.key_family = key_of_c;
    s.clef_mode = treble_clef_mode;
    s.note_head_x = 250;
    s.accidental_choices = 8;
    s.ink_colour = 0;
    s.play_mode_on = false;
    apply_clef_default_range(s);
    p.trace.emit("start", {{"idle_delay_seconds", s.idle_delay_seconds}, {"seed", p.seed}});
    p.dev.trace_midi_ports();
}

}  // namespace vmf
