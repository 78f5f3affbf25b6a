#include "tasks/ProgressText.h"

#include <climits>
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
  EXPECT_EQ(ProgressBarPixels(ProgressFraction(200, 100)), 140);
  EXPECT_EQ(ProgressBarPixels(ProgressFraction(1, 3)), 46);
  EXPECT_EQ(ProgressPercentText(ProgressFraction(1, 3)), "33.33");
}

TEST(ProgressText, DurationTexts) {
  EXPECT_EQ(DurationText(INT64_MIN), "N/A");
  EXPECT_EQ(DurationText(0), "00:00:00");
  EXPECT_EQ(DurationText(3723999999), "01:02:03");
  EXPECT_EQ(DurationText(int64_t(100) * 3600 * 1000000), "100:00:00");
}

} // namespace
} // namespace tarvo
