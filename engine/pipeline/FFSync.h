#pragma once
// Video sync stage: decides how many times each filtered frame is encoded so that the output
// keeps its frame rate (constant rate: frames are duplicated or dropped) or keeps the source's
// timing (variable rate: only frames that would go back in time are dropped).

#include "engine/pipeline/FFPipeline.h"

namespace tarvo {

enum class VideoSync { Passthrough = 0, Cfr = 1, Vfr = 2, Drop = 255, Auto = -1 };

class FrameSync {
public:
  // timeBase is the encoder's (1 / frame rate).
  void setup(VideoSync method, AVRational timeBase) {
    method_ = method;
    timeBase_ = timeBase;
  }
  // For a frame at ptsUs (microseconds) lasting length output frames, the number of copies to
  // encode (0 drops it); the copies take the timestamps firstPts, firstPts + 1, ... in the
  // encoder's time base.
  int copies(int64_t ptsUs, double length, int64_t &firstPts);
  void advance(int copies) { nextPts_ += copies; }
  // Carries the output position over from another sync state (joined inputs).
  int64_t nextPts() const { return nextPts_; }

  int duplicated = 0;
  int dropped = 0;

private:
  VideoSync method_ = VideoSync::Cfr;
  AVRational timeBase_{1, 25};
  int64_t nextPts_ = 0;
};

} // namespace tarvo
