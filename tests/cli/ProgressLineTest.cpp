#include "cli/ProgressLine.h"

#include <gtest/gtest.h>

namespace tarvo::cli {
namespace {

TEST(ProgressLine, BarAndPlainLines) {
  TProgressView view{"clip.mp4", 0.5, 120, 3.0, RemainingSeconds(3.0, 0.5)};
  EXPECT_EQ(ProgressBarLine(view, 10),
            "clip.mp4 [#####.....]  50.00%  120 fps  elapsed 00:00:03  remaining 00:00:03");
  EXPECT_EQ(ProgressPlainLine(view),
            "clip.mp4: 50.00% 120 fps elapsed 00:00:03 remaining 00:00:03");
  view.Fraction = 2;
  EXPECT_NE(ProgressBarLine(view, 4).find("[####]"), std::string::npos);
}

TEST(ProgressLine, RemainingAndClock) {
  EXPECT_EQ(RemainingSeconds(10, 0), -1);
  EXPECT_DOUBLE_EQ(RemainingSeconds(10, 0.25), 30);
  EXPECT_EQ(ClockText(-1), "--:--:--");
  EXPECT_EQ(ClockText(3723.4), "01:02:03");
  EXPECT_EQ(ClockText(360000), "100:00:00");
}

} // namespace
} // namespace tarvo::cli
