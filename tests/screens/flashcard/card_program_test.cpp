// The flashcard steps that reach past the drawing and the rules: the keyboard,
// the speaker and the session.
#include <gtest/gtest.h>

#include "screens/flashcard/card_flow.h"
#include "screens/flashcard/card_waits.h"
#include "screens/flashcard/quiet_program.h"

namespace vmf {
namespace {

TEST(FlashcardStaff, RedrawingTheStaffLinesDropsWaitingKeys) {
    testing::QuietProgram q;
    q.host.keys = {"a", "b"};
    EXPECT_EQ(q.p.dev.read_key(), "a");
    q.host.keys = {"c"};
    redraw_staff_lines(q.p);
    EXPECT_EQ(q.p.dev.read_key(), "");
}

TEST(StaffTone, PlayingSetsTheToneAndSoundsIt) {
    testing::QuietProgram q;
    q.p.state.card_clef = treble_clef;
    q.p.state.card_key_kind = c_key;
    q.p.state.mouse_y = 110;
    play_staff_tone(q.p);
    EXPECT_EQ(q.p.state.tone.tone_hz, 440);
    EXPECT_EQ(q.p.state.tone.tone_ticks, 4);
    ASSERT_EQ(q.host.speaker.size(), 2u);           // on, then off
    EXPECT_NEAR(q.host.speaker[0].hz, 440.0, 2.0);  // the timer's nearest divisor
}

// A range the clef mode cannot show is replaced in the session, not only for
// the one card.
TEST(FlashcardChoice, ARangeOutsideTheClefIsReplacedInTheSession) {
    testing::QuietProgram q;
    SessionState& s = q.p.state;
    s.clef_mode = bass_clef_mode;
    s.selection_index = 5;
    s.note_range = {1, 12};
    choose_next_card(q.p);
    EXPECT_EQ(s.note_range, (NoteRange{13, 31}));
    EXPECT_EQ(s.card_clef, bass_clef);
    EXPECT_GE(s.card_position, 13);
    EXPECT_EQ(s.card_position, s.card_step + 13);
}

}  // namespace
}  // namespace vmf
