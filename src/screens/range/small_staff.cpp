/*
 * Draws the miniature double staff and its clefs, and makes two note heads into exclusive-or
 * images, so a note can be put up and taken away without redrawing the staff beneath. The heads
 * are built in the page's top-left corner, which must be white at that moment; toggle_range_note
 * then picks one by the position's parity. A toggle keeps no record, so a caller has to repeat it
 * with the same position to remove a note.
 */
#include "screens/range/small_staff.h"

#include <span>
#include <string_view>

#include "screens/range/range_rules.h"

namespace vmf {

namespace {

constexpr int kStaffColour = 5;
constexpr int kNoteX = 275;

struct PixelPoint {
    int x = 0;
    int y = 0;
};

struct PixelBox {
    PixelPoint from;
    PixelPoint to;
};

// Each clef is drawn as connected straight lines through these points.
constexpr PixelPoint kTrebleStem[] = {{250, 14}, {250, 45}, {249, 46}, {247, 45}};
constexpr PixelPoint kTrebleCurl[] = {{250, 14}, {253, 17}, {253, 21}, {247, 29}, {244, 32},
                                      {244, 37}, {247, 40}, {253, 40}, {256, 37}, {256, 34},
                                      {254, 32}, {249, 32}, {247, 34}, {247, 36}};
constexpr PixelPoint kBassCurve[] = {{246, 56}, {246, 53}, {250, 51}, {253, 51},
                                     {256, 54}, {256, 57}, {254, 62}, {250, 68}};
constexpr PixelBox kBassDots[] = {
    {{259, 52}, {260, 53}}, {{259, 57}, {260, 58}}, {{248, 56}, {249, 57}}};
constexpr PixelPoint kBassHook[] = {{249, 57}, {246, 56}};

// The note head outlines, drawn from (2, 1); each closes on the start point's
// diagonal neighbour, which holds a 4-connected fill.
constexpr std::string_view kLineNoteOutline = "M+4,0 M+1,1 M+0,2 M-1,1 M-4,0 M-1,-1 M+0,-2";
// One row shorter than the line note. The shared 7 by 5 block then has a white last row, which
// becomes 0 in the image and changes nothing when put.
constexpr std::string_view kSpaceNoteOutline = "M+4,0 M+1,1 M+0,1 M-1,1 M-4,0 M-1,-1 M+0,-1";

Point at(PixelPoint q, int dx, int dy) {
    return {static_cast<float>(q.x + dx), static_cast<float>(q.y + dy)};
}

void draw_through(Display& d, std::span<const PixelPoint> points, int dx, int dy, int colour) {
    for (size_t i = 1; i < points.size(); ++i) {
        d.draw_line(at(points[i - 1], dx, dy), at(points[i], dx, dy), colour);
    }
}

ScreenBlock make_note_image(Display& d, std::string_view outline) {
    const Point corner{1, 1};
    const Point far_corner{7, 5};
    d.set_colours(0);
    d.plot_point({2, 1});
    d.run_turtle_string(outline);
    d.flood_fill({3, 3}, 14, 0);
    // The head as it stands on white, then xor-ed onto white: the image that
    // turns white into the head and the head back into white.
    ScreenBlock on_white = d.save_block(corner, far_corner);
    d.fill_box(corner, far_corner, 15);
    // Exclusive-or with white 15 turns yellow 14 into 1, the black outline 0 into 15 and white
    // into 0. Put on white later, 1 gives 14 again; on a staff line of colour 5 it shows 4, and a
    // second put brings back 5.
    d.put_block(corner, on_white, PutMode::exclusive_or);
    ScreenBlock image = d.save_block(corner, far_corner);
    d.fill_box(corner, far_corner, 15);
    return image;
}

}  // namespace

void draw_small_staff(Display& d) {
    // Step 5 would be y 45, the gap between the two staves.
    for (int i = 0; i <= 10; ++i) {
        if (i == 5) continue;
        float y = static_cast<float>(20 + 5 * i);
        d.draw_line({240, y}, {300, y}, kStaffColour);
    }
    // Short lines through the note column: y 10 and 15 above, 45 between the staves, 75 and 80
    // below; the others fall on staff lines already drawn.
    for (int i = 0; i <= 14; ++i) {
        if (i == 5) continue;
        float y = static_cast<float>(10 + 5 * i);
        d.draw_line({270, y}, {285, y}, kStaffColour);
    }
    d.draw_line({240, 20}, {240, 40}, kStaffColour);
    d.draw_line({240, 50}, {240, 70}, kStaffColour);
}

std::array<ScreenBlock, 2> make_range_note_images(Display& d) {
    std::array<ScreenBlock, 2> images;
    images[kLineNoteImage] = make_note_image(d, kLineNoteOutline);
    images[kSpaceNoteImage] = make_note_image(d, kSpaceNoteOutline);
    return images;
}

void draw_small_treble_clef(Display& d, int dx, int dy, int colour) {
    draw_through(d, kTrebleStem, dx, dy, colour);
    draw_through(d, kTrebleCurl, dx, dy, colour);
}

void draw_small_bass_clef(Display& d, int dx, int dy, int colour) {
    draw_through(d, kBassCurve, dx, dy, colour);
    for (const PixelBox& dot : kBassDots) {
        d.fill_box(at(dot.from, dx, dy), at(dot.to, dx, dy), colour);
    }
    draw_through(d, kBassHook, dx, dy, colour);
}

void toggle_range_note(Display& d, const std::array<ScreenBlock, 2>& images,
                       StaffPosition position) {
    const ScreenBlock& image = images[position % 2 == 0 ? kLineNoteImage : kSpaceNoteImage];
    // Position 16 gives 43.16 and so row 43, which centres the five-row head on the line at y 45;
    // position 15 gives 40.65 and row 41, and the four-row head fills 41 to 44 between two lines.
    Point corner{static_cast<float>(kNoteX), static_cast<float>(range_note_y(position))};
    d.put_block(corner, image, PutMode::exclusive_or);
}

}  // namespace vmf
