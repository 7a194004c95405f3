/*
 * Feeds TouchGestures finger events at made-up times in seconds and checks the mouse state that
 * comes out. The gestures write into a GatheredInput, and poll() hands that over to a HostInput to
 * read the place and buttons. No clock runs: time moves only through the values passed in, so a
 * test that wants a hold must call tick() with a late enough time.
 */
#include "host/touch_gestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vmf {
namespace {

// What the program would see at its next poll.
struct Seen {
    int x, y;
    unsigned held, pressed;
    bool operator==(const Seen&) const = default;
};

// gtest uses this to print both values when an EXPECT_EQ fails; otherwise it would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "at " << s.x << "," << s.y << " held " << s.held << " pressed " << s.pressed;
}

struct Fingers {
    GatheredInput gathered;
    // Must stay below gathered, which it is built from: members are constructed in the order they
    // are declared.
    TouchGestures touch{gathered};
    Seen poll() {
        HostInput input;
        // Handing over uses up the presses but not the held buttons, so a second poll after a
        // click reads pressed 0.
        gathered.hand_over(input);
        return {input.x, input.y, input.held, input.pressed};
    }
};

constexpr unsigned kLeft = 1, kRight = 2;

TEST(TouchGestures, ATapOnTheAnswerRowIsARightClickThere) {
    Fingers f;
    f.touch.finger_down(0, 100, 8, 1.0);
    EXPECT_EQ(f.poll(), (Seen{100, 8, 0, 0})) << "nothing is pressed while the finger may slide";
    // A slide of 10 is still a tap on this row, and the click lands where the finger lifted, at
    // 110 and not 100.
    f.touch.finger_moved(0, 110, 9, 1.3);
    f.touch.finger_up(0, 110, 9, 1.4);
    EXPECT_EQ(f.poll(), (Seen{110, 9, 0, kRight}));
    EXPECT_EQ(f.poll(), (Seen{110, 9, 0, 0}));
}

TEST(TouchGestures, TapsAndHoldsArePressesOfAFinger) {
    Fingers f;
    f.touch.finger_down(0, 100, 8, 1.0);
    f.touch.finger_up(0, 100, 8, 1.1);
    HostInput input;
    f.gathered.hand_over(input);
    EXPECT_TRUE(input.finger);
    // Handing over does not clear the flag, so without this the last check would pass on what the
    // tap left behind.
    f.gathered.finger = false;  // what a host does at a mouse press
    f.touch.finger_down(0, 300, 100, 2.0);
    f.touch.tick(2.5);
    f.gathered.hand_over(input);
    EXPECT_TRUE(input.finger) << "a held finger too";
}

TEST(TouchGestures, TheAnswerPadIsARightClickOnItsCell) {
    Fingers f;
    f.touch.answer_pad(2, '#');
    EXPECT_EQ(f.poll(), (Seen{TouchGestures::answer_cell_x(2, '#'),
                              TouchGestures::answer_cell_y('#'), 0, kRight}));
    EXPECT_TRUE(f.gathered.finger);
}

TEST(TouchGestures, ATapElsewhereIsALeftClick) {
    Fingers f;
    f.touch.finger_down(3, 300, 100, 2.0);
    f.touch.tick(2.05);
    EXPECT_EQ(f.poll(), (Seen{300, 100, 0, 0}));
    f.touch.finger_up(3, 301, 100, 2.1);
    EXPECT_EQ(f.poll(), (Seen{300, 100, 0, kLeft})) << "a small wobble is still a tap on the spot";
}

TEST(TouchGestures, AFingerHeldDownIsAHeldLeftButton) {
    Fingers f;
    f.touch.finger_down(0, 120, 187, 5.0);
    EXPECT_DOUBLE_EQ(f.touch.next_deadline(), 5.0 + TouchGestures::kHoldSeconds);
    f.touch.tick(5.0 + TouchGestures::kHoldSeconds);
    EXPECT_EQ(f.poll(), (Seen{120, 187, kLeft, kLeft}));
    // A negative deadline means that there is nothing to wait for: the hold has already begun.
    EXPECT_LT(f.touch.next_deadline(), 0);
    f.touch.tick(9.0);
    EXPECT_EQ(f.poll(), (Seen{120, 187, kLeft, 0})) << "still held, not pressed again";
    f.touch.finger_up(0, 120, 187, 9.5);
    EXPECT_EQ(f.poll(), (Seen{120, 187, 0, 0}));
}

TEST(TouchGestures, AFingerThatMovesAwayDragsWithTheLeftButton) {
    Fingers f;
    f.touch.finger_down(0, 586, 140, 0.0);
    // A move of 26 is too far for a tap, so the button goes down without any tick, and shows at
    // 560, not 586.
    f.touch.finger_moved(0, 560, 140, 0.05);
    EXPECT_EQ(f.poll(), (Seen{560, 140, kLeft, kLeft}));
    f.touch.finger_moved(0, 218, 141, 0.1);
    EXPECT_EQ(f.poll(), (Seen{218, 141, kLeft, 0}));
    f.touch.finger_up(0, 218, 141, 0.2);
    EXPECT_EQ(f.poll(), (Seen{218, 141, 0, 0}));
}

TEST(TouchGestures, ATwoFingerTapIsARightClickWhereTheFirstFingerWas) {
    Fingers f;
    f.touch.finger_down(0, 300, 100, 0.0);
    f.touch.finger_down(1, 350, 120, 0.03);
    // Half a second is enough to make a lone finger a hold, as the cancel test shows, so the
    // second finger must have stopped it.
    f.touch.tick(1.0);
    EXPECT_EQ(f.poll(), (Seen{300, 100, 0, 0})) << "the first finger never became a hold";
    f.touch.finger_up(0, 300, 100, 1.1);
    EXPECT_EQ(f.poll(), (Seen{300, 100, 0, 0}));
    f.touch.finger_up(1, 350, 120, 1.2);
    EXPECT_EQ(f.poll(), (Seen{300, 100, 0, kRight}));
    // The next finger starts a new gesture.
    f.touch.finger_down(2, 50, 50, 2.0);
    f.touch.finger_up(2, 50, 50, 2.05);
    EXPECT_EQ(f.poll(), (Seen{50, 50, 0, kLeft}));
}

TEST(TouchGestures, ACancelledTouchClicksNothing) {
    Fingers f;
    f.touch.finger_down(0, 300, 100, 0.0);
    f.touch.tick(0.5);
    EXPECT_EQ(f.poll().held, kLeft);
    f.touch.cancel();
    EXPECT_EQ(f.poll(), (Seen{300, 100, 0, 0}));
    f.touch.finger_down(1, 100, 10, 1.0);
    f.touch.cancel();
    // The lift comes after its gesture was cancelled and must not finish it as a tap.
    f.touch.finger_up(1, 100, 10, 1.1);
    EXPECT_EQ(f.poll(), (Seen{100, 10, 0, 0}));
}

}  // namespace
}  // namespace vmf
