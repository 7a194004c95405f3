#include "screens/range/range_drag.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/range/note_range_screen.h"
#include "screens/range/range_test_support.h"
#include "support/headless.h"

namespace vmf {
namespace {

using namespace vmf::test;

// The note range screen entered from the opening screen with `range`, run on
// the script until it ends.
std::unique_ptr<TestProgram> run_screen(const std::string& script, NoteRange range = {1, 19}) {
    auto t = std::make_unique<TestProgram>(script);
    t->p.state.note_range = range;
    t->p.state.range_pointer_x = 330;
    t->p.state.range_pointer_y = 185;
    EXPECT_EQ(t->run(run_note_range_screen), std::nullopt) << "the screen was left";
    return t;
}

// Picks an end up at `grip`, moves to `to`, shoots "dragging", puts it down
// there and shoots "after".
std::string drag(int grip, int to, const char* pick = "left", const char* put = "left") {
    return "wait 0.1\nclick " + std::string(pick) + " " + str(grip) + " 140\nmove " + str(to) +
           " 140\nwait 0.1\nshot dragging\nclick " + put + " " + str(to) +
           " 140\nwait 0.1\nshot after\n";
}

TEST(RangeDrag, LowEndNoteFollowsThePointerAndIsPutDown) {
    auto t = run_screen(drag(low_grip_x(19), low_drag_x(25)));
    const Picture& during = t->shot("dragging");
    EXPECT_TRUE(range_note_shown(during, 25));
    EXPECT_FALSE(range_note_shown(during, 19));
    EXPECT_TRUE(range_note_shown(during, 1));
    // The arrows are redrawn only when the end is put down.
    EXPECT_TRUE(arrow_shafts_at(during, low_arrow_x(19), high_arrow_x(1)));

    EXPECT_EQ(t->p.state.note_range, (NoteRange{1, 25}));
    EXPECT_EQ(t->p.state.clef_mode, both_clefs_mode);
    const Picture& after = t->shot("after");
    EXPECT_TRUE(arrow_shafts_at(after, low_arrow_x(25), high_arrow_x(1)));
    EXPECT_EQ(count_colour(after, 0, 136, 319, 136, 9), 14);  // the old arrows are gone

    auto ranges = t->trace("range");
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0]["top"], 1);
    EXPECT_EQ(ranges[0]["bottom"], 25);
    EXPECT_EQ(ranges[0]["clef_mode"], both_clefs_mode);
    auto pointers = t->trace("pointer");
    ASSERT_GE(pointers.size(), 2u);
    EXPECT_EQ(pointers[pointers.size() - 2]["shape"], "low_end");
    EXPECT_EQ(pointers.back()["shape"], "arrow");
}

TEST(RangeDrag, HighEndPutDownSetsTop) {
    auto t = run_screen(drag(high_grip_x(1), high_drag_x(14)));
    EXPECT_EQ(t->p.state.note_range, (NoteRange{14, 19}));
    EXPECT_EQ(t->p.state.clef_mode, treble_clef_mode);
    EXPECT_TRUE(arrow_shafts_at(t->shot("after"), low_arrow_x(19), high_arrow_x(14)));
    EXPECT_EQ(t->trace("pointer").back()["shape"], "arrow");
}

TEST(RangeDrag, CrossingTheOtherEndSwapsThem) {
    // The low end (19) is carried over the high end (10), past it to 4.
    std::string script = "wait 0.1\nclick left " + str(low_grip_x(19)) + " 140\nmove " +
                         str(low_drag_x(10)) + " 140\nwait 0.1\nshot on_top\nmove " +
                         str(low_drag_x(4)) + " 140\nwait 0.1\nshot beyond\nclick left " +
                         str(low_drag_x(4)) + " 140\nwait 0.1\nshot after\n";
    auto t = run_screen(script, {10, 19});
    // On the other end's key both notes cancel; past it the other one is back.
    EXPECT_FALSE(range_note_shown(t->shot("on_top"), 10));
    EXPECT_TRUE(range_note_shown(t->shot("beyond"), 10));
    EXPECT_TRUE(range_note_shown(t->shot("beyond"), 4));

    EXPECT_EQ(t->p.state.note_range, (NoteRange{4, 10}));
    EXPECT_EQ(t->p.state.clef_mode, treble_clef_mode);
    const Picture& after = t->shot("after");
    EXPECT_TRUE(arrow_shafts_at(after, low_arrow_x(10), high_arrow_x(4)));
    EXPECT_TRUE(range_note_shown(after, 4));
    EXPECT_TRUE(range_note_shown(after, 10));
    auto ranges = t->trace("range");
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0]["top"], 4);
    EXPECT_EQ(ranges[0]["bottom"], 10);
}

TEST(RangeDrag, PointerStaysOnTheKeyboardAndLeftOfItGives31) {
    auto t = run_screen(drag(low_grip_x(19), 0) + "move 639 0\nwait 0.1\n");
    EXPECT_EQ(t->p.state.note_range, (NoteRange{1, 31}));
    EXPECT_EQ(t->p.state.clef_mode, both_clefs_mode);
    EXPECT_TRUE(range_note_shown(t->shot("dragging"), 31));
    // After the drag the pointer is free again, but not over the last column.
    EXPECT_EQ(t->p.state.mouse_x, 624);
    EXPECT_EQ(t->p.state.mouse_y, 0);
}

TEST(RangeDrag, ConfinedToTheKeyboardWhileDragging) {
    std::string script = "wait 0.1\nclick left " + str(low_grip_x(19)) +
                         " 140\nmove 0 199\nwait 0.1\nshot dragging\n";
    auto t = run_screen(script);
    EXPECT_EQ(t->p.state.mouse_x, 16);
    EXPECT_EQ(t->p.state.mouse_y, 144);
    EXPECT_TRUE(range_note_shown(t->shot("dragging"), 31));
}

// At the right edge the pointer's line reaches the key above position 1 (and,
// for the high end, beyond the keyboard): both ends stay at position 1.
TEST(RangeDrag, RightEdgeKeepsBothEndsOnPosition1) {
    auto high = run_screen(drag(high_grip_x(1), 639), {1, 19});
    EXPECT_EQ(high->p.state.note_range, (NoteRange{1, 19}));
    EXPECT_TRUE(range_note_shown(high->shot("dragging"), 1));
    EXPECT_EQ(high->trace("range").at(0)["top"], 1);

    auto low = run_screen(drag(low_grip_x(19), 639), {1, 19});
    EXPECT_EQ(low->p.state.note_range, (NoteRange{1, 1}));
    // A one-key range: the notes cancel and both arrow sets share the key.
    const Picture& after = low->shot("after");
    EXPECT_EQ(count_colour(after, 240, 0, 319, 90, 14), 0);
    EXPECT_TRUE(arrow_shafts_at(after, low_arrow_x(1), high_arrow_x(1)));
    // No note was ever put above the small staff's highest place.
    EXPECT_FALSE(range_note_shown(low->shot("dragging"), 0));
}

TEST(RangeDrag, RightAndMiddleClicksActLikeLeft) {
    struct Case {
        const char* pick;
        const char* put;
    };
    for (Case c : {Case{"right", "middle"}, Case{"middle", "right"}}) {
        auto t = run_screen(drag(low_grip_x(19), low_drag_x(22), c.pick, c.put));
        EXPECT_EQ(t->p.state.note_range, (NoteRange{1, 22})) << c.pick;
    }
}

TEST(RangeDrag, GrabbingTheHighArrowsPutsTheLineOnTheNextKey) {
    // The high pointer's line is 10 pixels right of the arrows' tip: picked up
    // and put down where it was clicked, the end moves one key up.
    std::string script = "wait 0.1\nclick left " + str(high_grip_x(8)) + " 140\nclick left " +
                         str(high_grip_x(8)) + " 140\nwait 0.1\n";
    auto t = run_screen(script, {8, 19});
    EXPECT_EQ(t->p.state.note_range, (NoteRange{7, 19}));
}

TEST(RangeDrag, ClickBesideTheArrowsDoesNothing) {
    std::string script = "wait 0.1\nclick left 400 140\nwait 0.1\nshot after\n";
    auto t = run_screen(script);
    EXPECT_EQ(t->p.state.note_range, (NoteRange{1, 19}));
    EXPECT_TRUE(t->trace("range").empty());
    EXPECT_EQ(t->trace("screen").size(), 1u);  // no redraw
}

}  // namespace
}  // namespace vmf
