// The one record of settings, the current card, input and idle state that every
// screen reads and writes, and the small shared music types it holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "display/display.h"

namespace vmf {

// Place of a note on the grand staff, one diatonic step per unit:
// 1 = D6, 16 = middle C, 31 = B1.
using StaffPosition = int;

struct NoteRange {
    StaffPosition top = 1;      // the higher note (smaller number)
    StaffPosition bottom = 19;  // the lower note
    bool operator==(const NoteRange&) const = default;
};

enum KeyFamily : int { key_of_c = 0, sharp_keys = 1, flat_keys = 2, flat_and_sharp_keys = 3 };
enum ClefMode : int { treble_clef_mode = 0, bass_clef_mode = 1, both_clefs_mode = 2 };
enum Clef : int { bass_clef = 0, treble_clef = 1 };
enum KeyKind : int { sharp_key = 0, flat_key = 1, c_key = 2 };

// A note's value as a card rolls it (0 to 5); 0 and 1 are both the head alone.
enum NoteValue : int {
    whole_note = 0,
    whole_note_again = 1,
    half_note = 2,
    quarter_note = 3,
    eighth_note = 4,
    sixteenth_note = 5,
};

// The note range each clef mode starts with: treble 1..19, bass 13..31, both 1..31.
constexpr NoteRange default_note_range(int clef_mode) {
    switch (clef_mode) {
        case bass_clef_mode: return {13, 31};
        case both_clefs_mode: return {1, 31};
        default: return {1, 19};
    }
}

// How a card wait ended.
enum class ClickEvent { right_click, exit_click, key_press };

struct Tone {
    uint16_t tone_hz = 0;
    int16_t tone_ticks = 0;
};

// What current_screen holds while a wait runs.
enum ScreenNumber : int {
    no_screen = 0,
    opening_screen = 1,
    answer_shown_screen = 2,
    card_shown_screen = 3,
    note_range_screen = 4,
};

struct SessionState {
    // --- settings ---
    int selection_index = 1;  // 4 * clef_mode + key_family + 1
    int key_family = key_of_c;
    int clef_mode = treble_clef_mode;
    int accidental_choices = 8;
    NoteRange note_range{1, 19};
    bool play_mode_on = false;  // a click on the staff sounds its note
    int16_t idle_delay_seconds = 25;
    int ink_colour = 0;
    float note_head_x = 250;
    std::string limit_marker;  // "", "X" or "0".."7"
    int range_pointer_x = 0;   // range_pointer_start, mouse units
    int range_pointer_y = 0;
    int16_t keyboard_shift = 0;

    // --- the current card ---
    int card_step = 0;
    int card_clef = treble_clef;
    int card_key_kind = c_key;
    int card_sharps = 0;
    int card_flats = 0;
    int card_letter_index = 1;
    StaffPosition card_position = 1;
    int card_accidental_order = 0;
    std::string card_letter = "C";
    std::string card_accidental = " ";
    std::string key_name = "C";
    float note_head_y = 10;
    NoteValue card_note_value = whole_note;
    int card_dot_roll = 0;
    double card_shown_at = 0;  // program time when the card was on the screen, for the record

    // --- input, idle timer and flow ---
    int16_t mouse_x = 0;
    int16_t mouse_y = 0;
    int16_t mouse_buttons = 0;
    int16_t pointer_sum = 0;
    int32_t idle_since = 0;
    std::string last_key;
    bool exit_requested = false;
    std::string clicked_letter = " ";
    std::string clicked_accidental = " ";
    int current_screen = no_screen;

    // --- constants and buffers set up at start-up ---
    std::string version_text;
    std::array<float, 26> black_key_table{};
    std::array<int32_t, 257> saver_palette{};
    int32_t delay_unit = 0;
    ScreenBlock hint_area_image;
    std::array<ScreenBlock, 2> range_image_buffers{};  // the range screen's line and space notes
    Tone tone;
};

inline constexpr const char* kVersionText = "        Version 3.0   ";
inline constexpr const char* kRightArrowTurtle = "M+6,+0 M-1,-1 M-2,-1 BM+2,3 M-1,0 M-1,1";
inline constexpr const char* kLeftArrowTurtle = "M-6,+0 M+2,-1 M+1,-1 BM-2,3 M+1,0 M+1,1";

}  // namespace vmf
