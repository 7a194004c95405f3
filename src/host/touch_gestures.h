// Fingers on a touch screen as the mouse the program expects: tablets have no
// right button, so a tap on the answer row (where answers are right clicks)
// is a right click there, a tap anywhere else a left click, a finger held
// down a held left button (the hint, the right answer's outline, dragging an
// end of the note range), and a tap with two fingers a right click. Knows no
// browser; positions are in mouse units, times in seconds.
#pragma once

#include "host/gathered_input.h"

namespace vmf {

class TouchGestures {
public:
    // The answer row of the card page: its boxes span lines 3 to 21.
    static constexpr int kAnswerRowBottom = 24;
    // A finger still down this long, or moved this far, is held, not tapping.
    static constexpr double kHoldSeconds = 0.15;
    static constexpr int kSlop = 12;

    explicit TouchGestures(GatheredInput& input) : input_(input) {}

    void finger_down(int id, int x, int y, double t);
    void finger_moved(int id, int x, int y, double t);
    void finger_up(int id, int x, int y, double t);
    // The browser took the fingers away (a system gesture): nothing is clicked.
    void cancel();
    // Lets time pass: a finger that stays down becomes a held left button.
    void tick(double t);
    // When tick must next be called (a finger may turn into a hold), or a
    // negative number when no finger waits for that.
    double next_deadline() const;

    // An answer pad's target: box 0 to 6 (A to G) of the card's answer row,
    // accidental ' ', '#' or 'b'. A press there is a right click on that cell.
    void answer_pad(int box, char accidental);
    // The middle of that cell, in mouse units.
    static int answer_cell_x(int box, char accidental);
    static int answer_cell_y(char accidental);

private:
    enum class State { none, deciding, answer_tap, holding, two_fingers, ignoring };
    void point_at(int x, int y);
    void hold();
    void click(unsigned button);

    GatheredInput& input_;
    State state_ = State::none;
    int first_ = -1;  // the finger that started the gesture
    int fingers_ = 0;
    int start_x_ = 0, start_y_ = 0;
    double start_t_ = 0;
};

}  // namespace vmf
