#include <gtest/gtest.h>

#include "display/display.h"

namespace vmf {
namespace {

TEST(DisplayModes, StartsIn640x350With25Rows) {
    Display d;
    EXPECT_EQ(d.mode(), DisplayMode::high16);
    EXPECT_EQ(d.width(), 640);
    EXPECT_EQ(d.height(), 350);
    EXPECT_EQ(d.text_rows(), 25);
    EXPECT_EQ(d.cell_height(), 14);
}

}  // namespace
}  // namespace vmf
