#include "staff/clef.h"

#include "staff/drawing_steps.h"

namespace vmf {

namespace {

using namespace steps;

// Every fill leans on the outlines drawn before it and on the staff lines, so
// the order is the drawing: moving a step lets a fill run over the page.
constexpr DrawingStep kTrebleClef[] = {
    line({38, 60}, {44, 160}),                       // 1  spine
    arc({36, 160}, 8, 3.2f, 6.28f),                  // 2  foot
    circle({34, 161}, 5),                            // 3  ball
    fill({{34, 160}}),                               // 4
    arc({44, 120}, 19, 0, 3.2f),                     // 5  spiral
    arc({42, 122}, 16, 0, 3.6f),                     // 6
    fill({{42, 105}, {38, 106}, {26, 118}}),         // 7
    arc({38, 120}, 25, 3.1f, 6.28f),                 // 8
    arc({38, 120}, 20, 4.4f, 6.283f, 1.01f),         // 9
    arc({39, 119}, 21, 4.4f, 5.3f, 1.01f),           // 10
    fill({{58, 128}}),                               // 11
    arc({36, 121}, 20, 3.1f, 5, 1.03f),              // 12
    fill({{16, 123}}),                               // 13
    arc({60, 122}, 47, 2.54f, 3.15f),                // 14
    arc({48, 120}, 30, 2.7f, 3.15f),                 // 15
    line({18, 104}, {38, 79}),                       // 16
    line({20, 110}, {44, 79}),                       // 17
    fill({{21, 102}, {25, 98}}),                     // 18
    arc({26, 60}, 29, 0, 0.8f, 1.2f),                // 19 loop at the top
    arc({21, 56}, 30, 5.4f, 6.28f, 1.05f),           // 20
    arc({18, 57}, 39, 5.6f, 6.24f, 1.2f),            // 21
    fill({{41, 78}, {48, 68}, {49, 66}, {41, 82}}),  // 22
    arc({71, 60}, 40, 2.6f, 3.14f, 1.2f),            // 23
    arc({56, 61}, 22, 2.25f, 3.14f, 1.2f),           // 24
    fill({{42, 42}}),                                // 25
    points({{18, 131}}),                             // 26
};

// Arcs 1 and 2 and arcs 3 and 4 are the outer and inner edges of the stroke
// (centres left of the screen are clipped pixel by pixel); arc 6 thickens
// the tail after the fill.
constexpr DrawingStep kBassClef[] = {
    arc({-50, 80}, 97, 5.65f, 6.28f),                  // 1
    arc({-72, 80}, 115, 5.7f, 6.28f),                  // 2
    arc({29, 80}, 20, 0, 3.14f, 1.1f),                 // 3
    arc({27, 80}, 18, 0, 3.14f, 1.1f),                 // 4
    fill({{46, 82}, {46, 77}, {40, 106}, {31, 125}}),  // 5
    arc({-60, 80}, 105, 5.65f, 5.9f),                  // 6
    arc({16, 80}, 6, 3.14f, 6.28f, 1.2f),              // 7
    circle({17, 82}, 4),                               // 8  ball
    fill({{17, 82}}),                                  // 9
    circle({60, 70}, 3),                               // 10 upper dot
    fill({{60, 70}}),                                  // 11
    circle({60, 90}, 3),                               // 12 lower dot
    fill({{60, 90}}),                                  // 13
    points({{15, 85}, {36, 114}}),                     // 14
};

}  // namespace

void draw_clef(Display& d, Clef clef, int ink) {
    if (clef == treble_clef) {
        draw_treble_clef(d, ink);
    } else {
        draw_bass_clef(d, ink);
    }
}

void draw_treble_clef(Display& d, int ink) { draw_steps(d, kTrebleClef, ink); }

void draw_bass_clef(Display& d, int ink) { draw_steps(d, kBassClef, ink); }

}  // namespace vmf
