/*
 * Draws the staff's rows top down, then joins their left ends.
 */
#include "staff/staff.h"

namespace vmf {

void draw_staff(Display& d, int ink) {
    for (int i = 2; i <= 6; ++i) {
        // Row i = 2 gives 60, i = 6 gives 140.
        float y = static_cast<float>(20 * i + 20);
        d.draw_line({1, y}, {319, y}, ink);
    }
    d.fill_box({1, 60}, {2, 140}, ink);
}

}  // namespace vmf
