// The interrupt callback FFmpeg asks during blocking reads and writes: a stop request or a
// timeout aborts the operation, nothing else does.

#include "engine/pipeline/FFPipeline.h"
#include "tests/engine/PipelineSupport.h"

namespace tarvo::test {
namespace {

TEST(IoWatchTest, StopRequestsAndTimeoutsAbortBlockingOperations) {
  loadEngine();
  const int64_t now = ff::av_gettime_relative();
  const struct {
    const char *what;
    int64_t start;
    int timeoutMs;
    bool stop, honourStop;
    int expected;
  } cases[] = {
      {"no operation in progress", IoWatch::kIdle, 30000, false, true, 0},
      {"within the timeout", now, 30000, false, true, 0},
      {"past the timeout", now - 31000000, 30000, false, true, 1},
      {"no timeout at all", now - 31000000, 0, false, true, 0},
      {"start time zero: cancelled", 0, 30000, false, true, 1},
      {"stop request", now, 30000, true, true, 1},
      {"stop while the trailer is written", now, 30000, true, false, 0},
  };
  for (const auto &c : cases) {
    std::atomic<bool> stop{c.stop};
    IoWatch watch;
    watch.startUs = c.start;
    watch.timeoutMs = c.timeoutMs;
    watch.stopRequest = &stop;
    watch.honourStop = c.honourStop;
    EXPECT_EQ(IoWatch::interrupt(&watch), c.expected) << c.what;
  }
}

} // namespace
} // namespace tarvo::test
