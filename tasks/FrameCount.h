#pragma once
// The estimated number of video frames of a source, from what its headers tell.

#include <cstdint>
#include <optional>

namespace tarvo {

struct TFrameCountFacts {
  bool HasVideo = false;
  std::int32_t RateNum = 0, RateDen = 0; // first video stream's frame rate
  std::int64_t StreamDurationUs = -1;    // first video stream's duration; <= 0 when unknown
  std::optional<std::int64_t> ContainerDurationUs; // empty when the container reports none
};

// Frames = duration x rate, rounded to the nearest integer (ties to even); 10 frames a second
// when there is no usable video rate; unchanged when no duration is known.
std::int32_t EstimateFrameCount(const TFrameCountFacts &facts, std::int32_t current);

} // namespace tarvo
