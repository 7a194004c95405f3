// The report's page of planned practice and focus: there for a record that
// has either, with a mark a practice on its day and the cards focus dwells on.
#include "record/report_focus.h"

#include <gtest/gtest.h>

#include "music/focus.h"

namespace vmf {
namespace {

KeptAnswer answer(StaffPosition position, bool right, bool focused) {
    KeptAnswer a;
    a.time = "2026-12-29T10:00:00+01:00";
    a.position = position;
    a.letter = "C";
    a.key_name = "C";
    a.right = right;
    a.answer_ms = 900;
    a.focused = focused;
    return a;
}

int yellow_in(const Picture& p, int top, int bottom, int left, int right) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += p.pixels[size_t(y * p.width + x)] == 14;
    return n;
}

TEST(ReportFocusPage, OnlyARecordWithPlannedOrFocusedPracticeHasIt) {
    ReportBuilder plain("ann", *days_from_date("2026-12-30"), 3);
    plain.add(answer(16, false, false));
    EXPECT_FALSE(has_focus_page(plain.finish()));
    EXPECT_EQ(draw_report(ReportBuilder(plain).finish()).height, 758);

    ReportBuilder focused = plain;
    focused.add(answer(16, false, true));
    EXPECT_TRUE(has_focus_page(focused.finish()));

    ReportBuilder planned = plain;
    KeptAnswer end;
    end.time = "2026-12-28T18:00:00+01:00";
    planned.add_event("practice_end", end);
    planned.add_event("practice_end", end);
    end.time = "2026-12-20T18:00:00+01:00";  // before the days covered
    planned.add_event("practice_end", end);
    planned.add_event("something_else", end);
    ReportSummary s = planned.finish();
    EXPECT_EQ(s.planned, (std::vector<int64_t>{2, 0, 0}));
    ASSERT_TRUE(has_focus_page(s));

    CardHistory history;
    add_answer(history, {treble_clef, 10, "C"}, AnswerOutcome::missed);
    add_answer(history, {treble_clef, 11, "C"}, AnswerOutcome::quick);
    add_focus_notes(s, history);
    ASSERT_EQ(s.focus_notes.size(), 1u);
    EXPECT_EQ(s.focus_notes[0].name, "B4 treble, in C");
    EXPECT_EQ(s.focus_notes[0].weight, 3);

    const Picture p = draw_report(s);
    ASSERT_EQ(p.height, 1108);
    // Two marks on the first of the three days (x 56 to 247), none on the others.
    EXPECT_GT(yellow_in(p, 758 + 100, 758 + 120, 56, 247), 0);
    EXPECT_EQ(yellow_in(p, 758 + 30, 758 + 120, 248, 639), 0);
    // The card focus dwells on, in yellow on its row.
    EXPECT_GT(yellow_in(p, 758 + 14 * 14, 758 + 15 * 14 - 1, 24, 200), 0);
}

}  // namespace
}  // namespace vmf
