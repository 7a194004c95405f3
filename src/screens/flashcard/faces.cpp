/*
 * Judges the clicked or played cell against the card, records the result and then plays a short
 * animation over the note head. The caller must have put the answer into clicked_letter and
 * clicked_accidental, and the card must be drawn, since its fields, note head position and start
 * time are read from the session state. The result goes to the trace, the answer record, the
 * practice tally and the history before a face is shown. The faces are tables of offsets that
 * FacePainter moves to the note head and paints in a given colour, later frames painting over
 * parts of earlier ones.
 */
#include "screens/flashcard/faces.h"

#include <array>
#include <span>

#include "display/colour_numbers.h"
#include "music/card.h"
#include "music/focus.h"
#include "music/note_names.h"

namespace vmf {

namespace {

constexpr float kFaceRadius = 14;
constexpr float kFaceAspect = 0.7f;

// Offsets from the note head's centre, in pixels.
struct Offset {
    float dx = 0;
    float dy = 0;
};

struct Span2 {
    Offset from;
    Offset to;
};

// --- the happy face ---
constexpr std::array<Span2, 2> kHappyEyes{{{{-6, -4}, {-3, -2}}, {{3, -4}, {6, -2}}}};
// The mouth is two lines, at 4 and 6 below the centre, and the corner points fill in the ends at 3
// and 5, which bends it into a smile.
constexpr std::array<Span2, 2> kHappyMouth{{{{-5, 4}, {5, 4}}, {{-3, 6}, {3, 6}}}};
constexpr std::array<Offset, 4> kHappyMouthCorners{{{-4, 5}, {4, 5}, {-6, 3}, {6, 3}}};
constexpr std::array<Offset, 2> kHappyNose{{{-1, 1}, {1, 1}}};
// Painted over the eyes in the face colour: the left eye shuts to one line,
// the right one narrows.
constexpr std::array<Span2, 3> kWink{
    {{{-6, -3}, {-3, -3}}, {{-6, -4}, {-3, -4}}, {{3, -4}, {6, -4}}}};

struct SmileLine {
    Offset centre;
    Arc arc;
};
constexpr float kSmileRadius = 2;
constexpr std::array<SmileLine, 2> kSmileLines{{{{-7, 3}, {2.5f, 3.6f}}, {{7, 3}, {5.5f, 0.6f}}}};

// --- the sad face ---
constexpr std::array<Span2, 2> kSadEyes{{{{-5, -4}, {-3, -2}}, {{3, -4}, {5, -2}}}};
constexpr std::array<Offset, 2> kSadEyeCorners{{{-6, -2}, {6, -2}}};
constexpr std::array<Offset, 2> kSadNose{{{-1, 0}, {1, 0}}};
// Here the ends at 5 and the corner points at 6 lie below the middle line at 4, so the mouth turns
// down.
constexpr std::array<Span2, 3> kSadMouth{{{{-5, 4}, {5, 4}}, {{-6, 5}, {-4, 5}}, {{4, 5}, {6, 5}}}};
constexpr std::array<Offset, 2> kSadMouthCorners{{{-6, 6}, {6, 6}}};

// The tears: each dot stands on both cheeks, left first; it is ink in one
// state and the face colour in the other, so the dark dots seem to run down.
struct TearDot {
    Offset right_cheek;  // the left cheek mirrors it
    bool ink_in_state_a;
};
// State A inks the dots at heights -1, 1, 3 and 5, state B those at 0, 2 and 4. Neighbouring dots
// must keep opposite flags, or the marks would no longer move by one pixel at each change of
// state.
constexpr std::array<TearDot, 7> kTearDots{{
    {{7, -1}, true},
    {{7, 0}, false},
    {{7, 1}, true},
    {{7, 2}, false},
    {{8, 3}, true},
    {{8, 4}, false},
    {{8, 5}, true},
}};
// The trembling line under the mouth: face colour in state A, ink in B.
constexpr Span2 kTremble{{-1, 6}, {1, 6}};

// Draws around one centre, each coordinate offset in single precision.
class FacePainter {
public:
    // Keeps a reference to the display and a copy of the centre, so a painter is made for one
    // drawing and must not outlive the display.
    FacePainter(Display& d, Point centre) : d_(d), cx_(centre.x), cy_(centre.y) {}

    Point at(Offset o) const { return {cx_ + o.dx, cy_ + o.dy}; }

    void outline(int colour) { d_.draw_ellipse(at({}), kFaceRadius, colour, kFaceAspect); }
    // The head's two halves, above and below any staff line through it.
    void fill(int colour) {
        // The fill colour is also the border colour, so an outline in that same colour has to be
        // closed around the centre before this is called; otherwise the paint would run out over
        // the page.
        d_.flood_fill(at({0, 2}), colour, colour);
        d_.flood_fill(at({0, -2}), colour, colour);
    }
    void line(Span2 s, int colour) { d_.draw_line(at(s.from), at(s.to), colour); }
    void lines(std::span<const Span2> spans, int colour) {
        for (const Span2& s : spans) line(s, colour);
    }
    void boxes(std::span<const Span2> spans, int colour) {
        for (const Span2& s : spans) d_.fill_box(at(s.from), at(s.to), colour);
    }
    void points(std::span<const Offset> offsets, int colour) {
        for (const Offset& o : offsets) d_.plot_point(at(o), colour);
    }
    void smile_lines(int colour) {
        for (const SmileLine& s : kSmileLines)
            d_.draw_arc(at(s.centre), kSmileRadius, colour, s.arc);
    }

private:
    Display& d_;
    float cx_;
    float cy_;
};

void pause_one_unit(Program& p) { p.dev.pause_units(1, p.state.delay_unit); }

Point note_head(const SessionState& s) { return {s.note_head_x, s.note_head_y}; }

}  // namespace

bool answer_is_right(const SessionState& s) {
    return s.clicked_letter == s.card_letter && s.clicked_accidental == s.card_accidental;
}

namespace {

// The answer in the practice's tally and the cards' history.
void count_answer(Program& p, bool right, int64_t answer_ms) {
    // The tally grows only in a planned practice, while the history takes the answer whenever
    // there is one. Each counted answer adds one entry to answer_ms, right or wrong, so the times
    // stay in step with the answered count.
    if (p.plan.planned()) {
        PracticeTally& t = p.practice;
        ++t.answered;
        if (right) ++t.right;
        t.answer_ms.push_back(answer_ms);
    }
    if (p.history)
        add_answer(*p.history, card_key(card_in(p.state)), answer_outcome(right, answer_ms));
}

}  // namespace

// Everything is recorded before the face is drawn, because the animation pauses the program and
// the answer time must not include it.
void judge_answer(Program& p, const AnswerBy& by) {
    const bool right = answer_is_right(p.state);
    nlohmann::ordered_json fields = {{"right", right},
                                     {"letter", p.state.clicked_letter},
                                     {"accidental", p.state.clicked_accidental}};
    // The letter and accidental stay as clicked in every system of names; the MIDI number and the
    // player's own name are added only where they apply.
    fields["by"] = by.name();
    if (by.device == AnswerBy::Device::midi) fields["midi"] = by.midi_note;
    if (p.names != NameSystem::letters)
        fields["name"] = note_name(p.names, p.state.clicked_letter, p.state.clicked_accidental);
    p.trace.emit("judge", std::move(fields));
    // card_shown_at is set once per card, after it has been drawn, so the time runs on through
    // hints and left clicks.
    const double seconds = p.dev.now() - p.state.card_shown_at;
    if (p.answers) {
        p.answers->keep(p.state, {right, p.state.clicked_letter, p.state.clicked_accidental,
                                  by.name(), seconds, p.focus});
    }
    count_answer(p, right, answer_ms_of(seconds));
    if (right) {
        show_happy_face(p);
    } else {
        show_sad_face(p);
    }
}

// Returns after two delay units. The wink hides parts of the blue eyes under yellow, so painting
// the eye boxes again is enough to open them; the rest of the face is left alone.
void show_happy_face(Program& p) {
    const Point centre = note_head(p.state);
    draw_happy_face(p.display, centre, p.state.ink_colour);
    pause_one_unit(p);
    draw_wink(p.display, centre);
    pause_one_unit(p);
    draw_happy_eyes(p.display, centre);
}

// The face starts in tear state B, so the first change to A is visible. Two rounds of A and B with
// a pause before each frame take four delay units, twice as long as the happy face.
void show_sad_face(Program& p) {
    const Point centre = note_head(p.state);
    const int ink = p.state.ink_colour;
    draw_sad_face(p.display, centre, ink);
    for (int i = 0; i < 2; ++i) {
        pause_one_unit(p);
        draw_tears(p.display, centre, TearState::a, ink);
        pause_one_unit(p);
        draw_tears(p.display, centre, TearState::b, ink);
    }
}

// The yellow line through the centre parts the head in two, and each fill seed, 2 above and 2
// below, paints its own half. The ink outline follows the fill because the fill needs the yellow
// one as its border, and the features come last so that the fill does not cover them.
void draw_happy_face(Display& d, Point centre, int ink) {
    FacePainter f(d, centre);
    f.outline(kYellow);
    f.line({{-13, 0}, {13, 0}}, kYellow);
    f.fill(kYellow);
    f.outline(ink);
    f.boxes(kHappyEyes, kBlue);
    f.lines(kHappyMouth, kBlue);
    f.points(kHappyMouthCorners, kBlue);
    f.points(kHappyNose, kBlue);
    f.smile_lines(kBlue);
}

void draw_wink(Display& d, Point centre) { FacePainter(d, centre).lines(kWink, kYellow); }

void draw_happy_eyes(Display& d, Point centre) { FacePainter(d, centre).boxes(kHappyEyes, kBlue); }

// Same order as the happy face: outline in the face colour, fill, ink outline, features. The tears
// go on last, as half of their dots' job is to repaint the face colour.
void draw_sad_face(Display& d, Point centre, int ink) {
    FacePainter f(d, centre);
    f.outline(kLightBlue);
    f.fill(kLightBlue);
    f.outline(ink);
    f.boxes(kSadEyes, ink);
    f.points(kSadEyeCorners, ink);
    f.points(kSadNose, ink);
    f.lines(kSadMouth, ink);
    f.points(kSadMouthCorners, ink);
    draw_tears(d, centre, TearState::b, ink);
}

void draw_tears(Display& d, Point centre, TearState state, int ink) {
    FacePainter f(d, centre);
    const bool a = state == TearState::a;
    for (const TearDot& dot : kTearDots) {
        // The dot at (7, 0) has a false flag: in state B the two sides are equal and it is ink, in
        // state A they differ and it is light blue. Both kinds are painted in either state, so the
        // previous frame needs no erasing.
        const int colour = dot.ink_in_state_a == a ? ink : kLightBlue;
        const Offset right = dot.right_cheek;
        // The dot at (8, 3) on the right cheek is painted at (-8, 3) as well.
        f.points(std::array<Offset, 2>{{{-right.dx, right.dy}, right}}, colour);
    }
    f.line(kTremble, a ? kLightBlue : ink);
}

}  // namespace vmf
