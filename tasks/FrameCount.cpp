/*
 * Turns a duration and a frame rate into a whole frame count, clamped to the int32 range.
 */
#include "tasks/FrameCount.h"

#include <cmath>
#include <limits>

namespace tarvo {
namespace {

// nearbyint rounds ties to even under the default rounding mode. The negated comparison also
// catches NaN, so NaN and negative values give 0, and anything above INT32_MAX is clamped.
std::int32_t roundedFrames(double seconds, double rate) {
  double frames = std::nearbyint(seconds * rate);
  if (!(frames >= 0))
    return 0;
  return frames > std::numeric_limits<std::int32_t>::max()
             ? std::numeric_limits<std::int32_t>::max()
             : std::int32_t(frames);
}

} // namespace

std::int32_t EstimateFrameCount(const TFrameCountFacts &facts, std::int32_t current) {
  // The stream's own duration wins over the container's. Example: 30000/1001 fps with 10,000,000
  // us gives 10 × 29.97 = 299.7, rounded to 300. A zero or negative denominator falls through to
  // the 10-frames-a-second path below.
  if (facts.HasVideo && facts.RateDen > 0) {
    double rate = double(facts.RateNum) / facts.RateDen;
    if (facts.StreamDurationUs > 0)
      return roundedFrames(facts.StreamDurationUs / 1000000.0, rate);
    if (facts.ContainerDurationUs)
      return roundedFrames(*facts.ContainerDurationUs / 1000000.0, rate);
    return current;
  }
  if (facts.ContainerDurationUs)
    return roundedFrames(*facts.ContainerDurationUs / 1000000.0, 10.0);
  return current;
}

} // namespace tarvo
