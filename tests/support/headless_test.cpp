/*
 * Tests the script-driven test support itself: a script's times run from entry into the routine,
 * its end closes that routine, and a bad script throws from the constructor.
 */
#include "support/headless.h"

#include <gtest/gtest.h>

namespace vmf {
namespace {

TEST(TestProgram, TheScriptStartsWhenTheRoutineIsEnteredAndItsEndClosesIt) {
    test::TestProgram t("wait 0.25\nkey q\nshot now\nwait 0.25", {.seed = 4});
    EXPECT_EQ(t.trace("start").at(0)["seed"], 4) << "start_up has run";
    double entered = t.p.dev.now();
    std::string typed;
    // The loop has no exit of its own, so a false result can only come from the script ending.
    bool finished = t.run_until_closed([&](Program& p) {
        for (;;) {
            typed += p.dev.read_key();
            p.dev.sleep(0.01);
        }
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(typed, "q");
    EXPECT_NEAR(t.p.dev.now() - entered, 0.5, 1e-9) << "closed at the script's end";
    EXPECT_NEAR(t.shots().at(0).t - entered, 0.25, 1e-9);
    EXPECT_EQ(t.shot("now").width, 640);
}

TEST(TestProgram, ABadTestScriptIsRefusedAtOnce) {
    EXPECT_THROW(test::TestProgram("jump"), std::invalid_argument);
}

}  // namespace
}  // namespace vmf
