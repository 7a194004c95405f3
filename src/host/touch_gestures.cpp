/*
 * Turns finger events into changes of a shared input record, by way of a small state machine. The
 * first finger down picks the state; movement, time or a second finger can change it, and lifting
 * settles which button is clicked or released. Once a gesture is spent, the remaining fingers do
 * nothing until the last one lifts. Time passes only through the calls, so a still finger becomes
 * a hold only if the caller runs tick() once the deadline is reached.
 */
#include "host/touch_gestures.h"

#include <cstdlib>

#include "host/keys.h"

namespace vmf {

void TouchGestures::point_at(int x, int y) {
    if (x != input_.x || y != input_.y) input_.moved = true;
    input_.x = x;
    input_.y = y;
}

void TouchGestures::hold() {
    input_.finger = true;
    input_.held |= kLeftButton;
    input_.pressed |= kLeftButton;
    state_ = State::holding;
}

void TouchGestures::click(unsigned button) {
    // Press and release between two pumps still count as a press.
    input_.finger = true;
    input_.pressed |= button;
    input_.held &= ~button;
}

void TouchGestures::finger_down(int id, int x, int y, double t) {
    ++fingers_;
    if (fingers_ == 1) {
        first_ = id;
        start_x_ = x;
        start_y_ = y;
        start_t_ = t;
        point_at(x, y);
        state_ = y < kAnswerRowBottom ? State::answer_tap : State::deciding;
        return;
    }
    switch (state_) {
        case State::deciding:
        case State::answer_tap: state_ = State::two_fingers; break;
        case State::holding:
            // A second finger ends the hold; the gesture is over.
            input_.held &= ~unsigned(kLeftButton);
            state_ = State::ignoring;
            break;
        default: break;
    }
}

void TouchGestures::finger_moved(int id, int x, int y, double t) {
    if (id != first_) return;
    switch (state_) {
        case State::deciding:
            // With a slop of 12, a finger that began at x 100 may still be a tap at 112 but is a
            // hold at 113.
            if (std::abs(x - start_x_) > kSlop || std::abs(y - start_y_) > kSlop) {
                hold();
                point_at(x, y);
            } else {
                tick(t);
            }
            break;
        case State::answer_tap:
        case State::holding: point_at(x, y); break;
        default: break;
    }
}

void TouchGestures::finger_up(int id, int x, int y, double t) {
    // Stays at 0 for fingers lifted after cancel() has cleared the count.
    if (fingers_ > 0) --fingers_;
    if (id == first_) {
        // No tick may have come since the hold time ran out: a finger lifted after 0.2 s becomes a
        // hold here and takes the holding case, not the click.
        if (state_ == State::deciding) tick(t);
        switch (state_) {
            case State::deciding: click(kLeftButton); break;
            case State::answer_tap:
                point_at(x, y);
                click(kRightButton);
                break;
            case State::holding:
                point_at(x, y);
                input_.held &= ~unsigned(kLeftButton);
                state_ = State::ignoring;
                break;
            default: break;
        }
        // Two fingers stay a pending gesture, so the right click waits for the last finger to
        // lift.
        if (state_ != State::two_fingers) state_ = State::ignoring;
        first_ = -1;
    }
    if (fingers_ == 0) {
        if (state_ == State::two_fingers) click(kRightButton);  // at the first finger's place
        state_ = State::none;
    }
}

void TouchGestures::cancel() {
    input_.held &= ~unsigned(kLeftButton);
    state_ = State::none;
    fingers_ = 0;
    first_ = -1;
}

void TouchGestures::tick(double t) {
    if (state_ == State::deciding && t - start_t_ >= kHoldSeconds) hold();
}

// The answer row's boxes are 64 mouse units apart from x = 9: the letter's
// cell on the left, the sharp above the flat on the right (x 39 to 57).
int TouchGestures::answer_cell_x(int box, char accidental) {
    // Box 2 gives x 152 for the plain letter and 176 for either accidental.
    return 64 * box + (accidental == ' ' ? 24 : 48);
}

int TouchGestures::answer_cell_y(char accidental) {
    return accidental == '#' ? 7 : accidental == 'b' ? 16 : 12;
}

void TouchGestures::answer_pad(int box, char accidental) {
    point_at(answer_cell_x(box, accidental), answer_cell_y(accidental));
    click(kRightButton);
}

double TouchGestures::next_deadline() const {
    return state_ == State::deciding ? start_t_ + kHoldSeconds : -1;
}

}  // namespace vmf
