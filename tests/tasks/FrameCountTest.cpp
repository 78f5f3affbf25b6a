/*
 * Checks EstimateFrameCount against a table of facts about a source's streams and durations, with
 * the expected frame count for each case.
 */
#include "tasks/FrameCount.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Durations are in microseconds: 4000000 at 25/1 gives 100 frames, and a container duration of
// 10000000 gives 250. With 30000/1001, 2002000 gives 60. Halves round to even, so 2.5 gives 2 and
// 3.5 gives 4.
TEST(FrameCount, Rules) {
  struct Case {
    const char *name;
    TFrameCountFacts facts;
    std::int32_t expected;
  } cases[] = {
      {"stream duration first", {true, 25, 1, 4000000, 10000000}, 100},
      {"container when stream has none", {true, 25, 1, -1, 10000000}, 250},
      {"no duration keeps 0", {true, 25, 1, 0, std::nullopt}, 0},
      {"ntsc rate", {true, 30000, 1001, 2002000, std::nullopt}, 60},
      {"tie rounds to even", {true, 1, 2, 5000000, std::nullopt}, 2},
      {"tie rounds to even upward", {true, 1, 2, 7000000, std::nullopt}, 4},
      {"no video rate: ten a second", {true, 25, 0, 4000000, 3000000}, 30},
      {"no video: ten a second", {false, 0, 0, -1, 2500000}, 25},
      {"nothing known", {false, 0, 0, -1, std::nullopt}, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(EstimateFrameCount(c.facts, 0), c.expected) << c.name;
}

} // namespace
} // namespace tarvo
