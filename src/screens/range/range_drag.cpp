/*
 * Lets one end of the note range follow the mouse until it is put down, then brings the clef and
 * the arrows in line with it. While the drag runs, note_range keeps its old value and just the
 * note on the small staff moves; the new position is stored after the loop. For a drop on a press
 * the buttons must be up beforehand, or the first poll already ends the drag.
 */
#include "screens/range/range_drag.h"

#include "frame/idle.h"
#include "frame/pointer_shapes.h"
#include "screens/range/range_input.h"
#include "screens/range/range_page.h"
#include "screens/range/small_staff.h"

namespace vmf {

void drag_range_end(Program& p, RangeEnd end, DropWhen drop) {
    SessionState& s = p.state;
    p.dev.mouse_hide();
    set_pointer_shape(
        p, end == RangeEnd::low ? PointerShape::low_end_pointer : PointerShape::high_end_pointer);
    p.dev.mouse_limit_to_cells(13, 2, 19, 38);  // the keyboard: mouse y 96..144, x 16..592
    StaffPosition& moved = end == RangeEnd::low ? s.note_range.bottom : s.note_range.top;
    StaffPosition shown = moved;
    p.dev.mouse_show();

    StaffPosition under_pointer = shown;
    do {
        poll_mouse(p);
        under_pointer = drag_position(end, s.mouse_x);
        if (under_pointer != shown) {
            // Exclusive-or: the first call takes the old note away, the second puts up the new
            // one.
            toggle_range_note(p.display, s.range_image_buffers, shown);
            toggle_range_note(p.display, s.range_image_buffers, under_pointer);
            shown = under_pointer;
        }
    } while (drop == DropWhen::pressed ? s.mouse_buttons == 0 : s.mouse_buttons != 0);

    moved = under_pointer;
    // moved refers into note_range, so it is written before this possible swap; afterwards it may
    // name the other end. The clef rule needs the ordered range.
    s.note_range = ordered_range(s.note_range);
    choose_clef_from_range(s);
    p.trace.emit(
        "range",
        {{"top", s.note_range.top}, {"bottom", s.note_range.bottom}, {"clef_mode", s.clef_mode}});

    wait_for_button_release(p);
    set_pointer_shape(p, PointerShape::arrow_pointer);
    p.dev.mouse_limit_to_cells(1, 1, 25, 40);
    draw_range_arrows(p);
}

}  // namespace vmf
