#include "saver/saver_note.h"

#include <array>
#include <span>

namespace vmf {

namespace {

// A colour of a figure part: a shade step of the head's ramp, or a fixed colour.
struct Ink {
    bool from_ramp = false;
    int value = 0;
};

constexpr Ink shade(int step) { return {true, step}; }
constexpr Ink dark_grey{false, kSaverDarkGrey};
constexpr Ink dark_red{false, kSaverDarkRed};

enum class Op { box, line, arc };

// One drawing operation of a figure part. Coordinates are offsets from the
// part's column xs and the head's centre line y. An arc's second_end is its end
// in the second flag unit of a double flag (the same as end everywhere else).
struct FigureStep {
    Op op = Op::line;
    Ink ink;
    int x1 = 0, y1 = 0;  // first corner, first end, or arc centre
    int x2 = 0, y2 = 0;  // second corner or second end
    int radius = 0;
    float start = 0, end = 0, second_end = 0;
};

constexpr FigureStep box(int x1, int y1, int x2, int y2, Ink ink) {
    return {Op::box, ink, x1, y1, x2, y2};
}
constexpr FigureStep line(int x1, int y1, int x2, int y2, Ink ink) {
    return {Op::line, ink, x1, y1, x2, y2};
}
constexpr FigureStep arc(int cx, int cy, int radius, Ink ink, float start, float end) {
    return {Op::arc, ink, cx, cy, 0, 0, radius, start, end, end};
}
constexpr FigureStep arc(int cx, int cy, int radius, Ink ink, float start, float end,
                         float second_end) {
    return {Op::arc, ink, cx, cy, 0, 0, radius, start, end, second_end};
}

// Up parts hang on the head's right edge, down parts on its left edge.
constexpr int kUpColumn = kSaverHeadRadius;
constexpr int kDownColumn = 1 - kSaverHeadRadius;

// A figure part: its steps, drawn once, or once per flag unit with each unit
// shifted by unit_shift pixels further from the head.
struct FigurePart {
    std::span<const FigureStep> steps;
    int column = 0;  // xs - x
    int units = 1;
    int unit_shift = 0;
};

// The stem's middle column brightens away from the head.
// clang-format off
constexpr FigureStep kStemUpSteps[] = {
    box(0, -2, -2, -64, dark_grey),
    line(-1, 0, -1, -63, shade(6)),
    line(-1, 0, -1, -9, shade(5)),
    line(-1, 0, -1, -7, shade(4)),
    line(-1, 0, -1, -4, shade(3)),
    line(-1, 0, -1, -1, shade(2)),
};

constexpr FigureStep kStemDownSteps[] = {
    box(0, 3, 2, 64, dark_grey),
    line(1, 1, 1, 63, shade(6)),
    line(1, 1, 1, 10, shade(5)),
    line(1, 1, 1, 8, shade(4)),
    line(1, 1, 1, 5, shade(3)),
    line(1, 1, 1, 2, shade(2)),
};
// clang-format on

constexpr FigureStep kFlagUpSteps[] = {
    line(0, -62, 15, -47, shade(6)),
    line(0, -63, 15, -48, dark_red),
    line(0, -61, 15, -47, shade(6)),
    line(0, -60, 15, -47, shade(6)),
    line(0, -59, 15, -46, shade(6)),
    // arc(centre x, centre y, radius, colour, start, end)
    arc(-24, -27, 45, shade(6), 0.0f, 1.0f),
    arc(-24, -27, 46, dark_grey, 0.0f, 0.7f),
    arc(-24, -27, 44, dark_grey, 0.0f, 1.0f),
    arc(-24, -27, 45, shade(6), 5.8f, 6.25f),
    arc(-24, -27, 46, dark_grey, 5.8f, 6.28f),
    arc(-24, -27, 44, dark_grey, 5.8f, 6.25f),
};

constexpr FigureStep kFlagDownSteps[] = {
    line(2, 62, 14, 49, shade(6)),
    line(2, 61, 14, 49, shade(6)),
    line(2, 62, 14, 49, shade(6)),
    line(2, 60, 8, 55, shade(6)),
    line(2, 63, 15, 49, dark_red),
    // arc(centre x, centre y, radius, colour, start, end)
    arc(-22, 27, 45, shade(6), 5.28f, 6.25f),
    arc(-22, 27, 44, dark_grey, 5.28f, 6.28f),
    arc(-21, 27, 45, dark_grey, 5.63f, 6.28f),
    arc(-22, 27, 45, shade(6), 0.0f, 0.48f),
    arc(-22, 27, 44, dark_grey, 0.0f, 0.48f),
    arc(-22, 27, 46, dark_grey, 0.0f, 0.48f),
};

// One unit of the double flag up; the second unit is drawn 20 pixels higher.
constexpr FigureStep kDoubleFlagUpUnit[] = {
    // arc(centre x, centre y, radius, colour, start, end)
    arc(0, -15, 23, shade(6), 0.0f, 1.57f),
    arc(0, -15, 22, dark_grey, 0.0f, 1.57f),
    arc(0, -15, 23, shade(6), 5.78f, 6.28f),
    arc(0, -15, 22, dark_grey, 5.78f, 6.28f),
    arc(0, -15, 24, dark_grey, 5.85f, 6.28f),
    arc(-5, -14, 29, shade(6), 0.2f, 1.35f),
    arc(-6, -14, 30, dark_grey, 0.0f, 1.2f),
    arc(11, -46, 12, shade(6), 3.6f, 4.28f),
    arc(12, -46, 12, dark_grey, 3.6f, 4.5f),
    arc(0, -16, 22, shade(6), 0.55f, 1.2f),
    // the flag's body: from (xs, y - 41 + i), i = 0 ... 6
    line(0, -41, 17, -29, shade(6)),
    line(0, -40, 16, -30, shade(6)),
    line(0, -39, 14, -31, shade(6)),
    line(0, -38, 13, -32, shade(6)),
    line(0, -37, 11, -33, shade(6)),
    line(0, -36, 10, -34, shade(6)),
    line(0, -35, 6, -34, shade(6)),
};

// One unit of the double flag down; the second unit is drawn 20 pixels lower,
// and three of its arcs reach further round (the second end).
constexpr FigureStep kDoubleFlagDownUnit[] = {
    // arc(centre x, centre y, radius, colour, start, end, end of the second unit)
    arc(2, 15, 23, shade(6), 4.71f, 6.28f),
    arc(2, 15, 22, dark_grey, 4.71f, 6.28f),
    arc(2, 15, 23, shade(6), 0.0f, 0.2f, 0.5f),
    arc(2, 15, 22, dark_grey, 0.0f, 0.2f, 0.5f),
    arc(2, 15, 24, dark_grey, 0.0f, 0.2f, 0.43f),
    arc(-3, 14, 29, shade(6), 4.93f, 6.26f),
    arc(-4, 14, 30, dark_grey, 5.08f, 6.28f),
    arc(13, 46, 12, shade(6), 2.0f, 2.68f),
    arc(14, 46, 12, dark_grey, 1.78f, 2.68f),
    arc(0, 18, 22, shade(6), 5.08f, 5.73f),
    // the flag's body: from (xs + 2, y + 41 - i), i = 0 ... 6
    line(2, 41, 19, 29, shade(6)),
    line(2, 40, 18, 30, shade(6)),
    line(2, 39, 16, 31, shade(6)),
    line(2, 38, 15, 32, shade(6)),
    line(2, 37, 13, 33, shade(6)),
    line(2, 36, 12, 34, shade(6)),
    line(2, 35, 8, 34, shade(6)),
};

constexpr FigurePart saver_stem_up{kStemUpSteps, kUpColumn};
constexpr FigurePart saver_stem_down{kStemDownSteps, kDownColumn};
constexpr FigurePart saver_flag_up{kFlagUpSteps, kUpColumn};
constexpr FigurePart saver_flag_down{kFlagDownSteps, kDownColumn};
constexpr FigurePart saver_double_flag_up{kDoubleFlagUpUnit, kUpColumn, 2, -20};
constexpr FigurePart saver_double_flag_down{kDoubleFlagDownUnit, kDownColumn, 2, +20};

// The parts drawn after the head, by kind 1 to 7.
constexpr std::array<std::array<const FigurePart*, 2>, kSaverNoteKinds + 1> kKindParts = {{
    {nullptr, nullptr},                           // (kinds count from 1)
    {nullptr, nullptr},                           // 1 head alone
    {&saver_stem_up, nullptr},                    // 2
    {&saver_stem_down, nullptr},                  // 3
    {&saver_stem_up, &saver_flag_up},             // 4
    {&saver_stem_down, &saver_flag_down},         // 5
    {&saver_stem_up, &saver_double_flag_up},      // 6
    {&saver_stem_down, &saver_double_flag_down},  // 7
}};

// Each ring of the head is drawn three times, slightly shifted, so that the
// rings leave no gaps between them.
constexpr Point kHeadCentreOffsets[] = {{0, 0}, {1, 1}, {0, 1}};
constexpr float kHeadAspect = 0.5f;

void draw_head(Display& d, int x, int y, int b) {
    for (int k = kSaverHeadRadius; k >= 1; --k) {
        for (Point offset : kHeadCentreOffsets) {
            d.draw_ellipse({x + offset.x, y + offset.y}, float(kSaverHeadRadius - k), b + k,
                           kHeadAspect);
        }
    }
}

void draw_part(Display& d, const FigurePart& part, int x, int y, int b) {
    const int xs = x + part.column;
    for (int unit = 0; unit < part.units; ++unit) {
        const int ys = y + unit * part.unit_shift;
        for (const FigureStep& s : part.steps) {
            const int colour = s.ink.from_ramp ? b + s.ink.value : s.ink.value;
            const Point p1{float(xs + s.x1), float(ys + s.y1)};
            const Point p2{float(xs + s.x2), float(ys + s.y2)};
            switch (s.op) {
                case Op::box: d.fill_box(p1, p2, colour); break;
                case Op::line: d.draw_line(p1, p2, colour); break;
                case Op::arc:
                    d.draw_arc(p1, float(s.radius), colour,
                               Arc{s.start, unit == 0 ? s.end : s.second_end});
                    break;
            }
        }
    }
}

}  // namespace

void draw_saver_note(Display& display, int x, int y, int ramp_base, SaverNoteKind kind) {
    draw_head(display, x, y, ramp_base);
    const int n = static_cast<int>(kind);
    if (n < 1 || n > kSaverNoteKinds) return;
    for (const FigurePart* part : kKindParts[n]) {
        if (part) draw_part(display, *part, x, y, ramp_base);
    }
}

}  // namespace vmf
