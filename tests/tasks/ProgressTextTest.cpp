/*
 * Checks the progress fraction, its two-decimal percent text and the bar width, which is 140
 * pixels when full.
 */
#include "tasks/ProgressText.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(ProgressText, HalfOfNinetySeconds) {
  double f = ProgressFraction(45000000, 90000000);
  EXPECT_EQ(ProgressPercentText(f), "50.00");
  EXPECT_EQ(ProgressBarPixels(f), 70);
}

TEST(ProgressText, BoundsAndUnknownTotals) {
  EXPECT_EQ(ProgressFraction(10, -1), 0.0);
  EXPECT_EQ(ProgressFraction(10, 0), 0.0);
  // A fraction over 1 is held at the full 140 pixels; 1/3 gives 46.67 pixels, cut to 46.
  EXPECT_EQ(ProgressBarPixels(ProgressFraction(200, 100)), 140);
  EXPECT_EQ(ProgressBarPixels(ProgressFraction(1, 3)), 46);
  EXPECT_EQ(ProgressPercentText(ProgressFraction(1, 3)), "33.33");
}

} // namespace
} // namespace tarvo
