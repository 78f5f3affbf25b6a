/*
 * Checks TTimeLeft against a clock the test moves by hand. After Start, each Progress call reports
 * a task's output time in microseconds. Speed is output time per unpaused wall time over a recent
 * window, and SecondsFor turns remaining output microseconds into whole seconds. The tests cover
 * paused time being excluded, Reset, the warm-up before any estimate, stalled output and a new
 * task restarting its output time at zero.
 */
#include "tasks/TimeLeft.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using namespace std::chrono_literals;

// A clock the test moves by hand.
struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  TClock clock() {
    // The lambda captures this, so the FakeClock must outlive any TTimeLeft using the clock.
    return [this] { return now; };
  }
};

// Converts at a given speed for a while, reporting every half second.
void convert(FakeClock &clock, TTimeLeft &estimate, std::int32_t task, std::int64_t &outputUs,
             double speed, std::chrono::milliseconds duration) {
  // Each step moves the clock 500 ms and adds speed × 500000 µs. At speed 2 for 4 s that is 8
  // steps and 8,000,000 µs.
  for (auto spent = 0ms; spent < duration; spent += 500ms) {
    clock.now += 500ms;
    outputUs += std::int64_t(speed * 500000);
    estimate.Progress(task, outputUs);
  }
}

TEST(TimeLeft, SteadySpeedGivesRemainingOverSpeed) {
  FakeClock clock;
  TTimeLeft estimate(clock.clock());
  estimate.Start();
  std::int64_t output = 0;
  convert(clock, estimate, 0, output, 2.0, 4s);
  ASSERT_TRUE(estimate.Speed());
  EXPECT_DOUBLE_EQ(*estimate.Speed(), 2.0);
  // 10,000,000 µs at speed 2 is 5 s. 10,500,000 µs gives 5.25 s, which is reported as 6.
  EXPECT_EQ(estimate.SecondsFor(10'000'000), 5);
  EXPECT_EQ(estimate.SecondsFor(10'500'000), 6) << "rounded up";
  EXPECT_EQ(estimate.SecondsFor(0), 0);
}

TEST(TimeLeft, FollowsTheRecentSpeedNotTheAverage) {
  FakeClock clock;
  TTimeLeft estimate(clock.clock(), 10s);
  estimate.Start();
  std::int64_t output = 0;
  convert(clock, estimate, 0, output, 0.5, 10s);
  EXPECT_DOUBLE_EQ(*estimate.Speed(), 0.5);
  // With a 10 s window, the second 10 s at speed 2 entirely replaces the slow first 10 s.
  convert(clock, estimate, 0, output, 2.0, 10s);
  // The run's average would be 1.25.
  EXPECT_DOUBLE_EQ(*estimate.Speed(), 2.0);
}

TEST(TimeLeft, PausedTimeDoesNotCount) {
  FakeClock clock;
  TTimeLeft estimate(clock.clock());
  estimate.Start();
  std::int64_t output = 0;
  convert(clock, estimate, 0, output, 1.0, 3s);
  estimate.Pause();
  clock.now += 60s;
  EXPECT_DOUBLE_EQ(*estimate.Speed(), 1.0) << "while paused";
  estimate.Resume();
  convert(clock, estimate, 0, output, 1.0, 2s);
  EXPECT_DOUBLE_EQ(*estimate.Speed(), 1.0);
  // 30,000,000 µs at speed 1 is 30 s. The 60 s pause adds nothing to the measured time.
  EXPECT_EQ(estimate.SecondsFor(30'000'000), 30);
}

TEST(TimeLeft, NoEstimateBeforeTheWarmUpNorWhenNothingIsConverting) {
  FakeClock clock;
  // With a 2 s warm-up, 1.5 s after Start gives no speed, and 2 s gives one.
  TTimeLeft estimate(clock.clock(), 10s, 2s);
  std::int64_t output = 0;
  convert(clock, estimate, 0, output, 1.0, 3s);
  EXPECT_FALSE(estimate.Speed()) << "reports before the start are ignored";
  estimate.Start();
  output = 0;
  convert(clock, estimate, 0, output, 1.0, 1500ms);
  EXPECT_FALSE(estimate.Speed());
  EXPECT_FALSE(estimate.SecondsFor(1'000'000));
  convert(clock, estimate, 0, output, 1.0, 500ms);
  EXPECT_TRUE(estimate.Speed());
  estimate.Reset();
  EXPECT_FALSE(estimate.Speed());
}

TEST(TimeLeft, StalledOutputGivesNoEstimate) {
  FakeClock clock;
  TTimeLeft estimate(clock.clock(), 4s);
  estimate.Start();
  std::int64_t output = 0;
  convert(clock, estimate, 0, output, 1.0, 3s);
  // With a 4 s window, 6 s without new output leaves only zero progress in it, so no speed is
  // given.
  convert(clock, estimate, 0, output, 0.0, 6s);
  EXPECT_FALSE(estimate.Speed());
}

TEST(TimeLeft, TheNextTaskOfTheQueueCountsFromZero) {
  FakeClock clock;
  TTimeLeft estimate(clock.clock(), 20s);
  estimate.Start();
  std::int64_t first = 0, second = 0;
  convert(clock, estimate, 0, first, 1.0, 4s);
  // Task 1 counts its own output from zero, and the estimate adds progress per task rather than
  // subtracting across tasks.
  convert(clock, estimate, 1, second, 1.0, 4s);
  // 8 s of output in 8 s, although the second task's output time restarted at zero.
  EXPECT_DOUBLE_EQ(*estimate.Speed(), 1.0);
}

} // namespace
} // namespace tarvo
