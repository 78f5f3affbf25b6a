#pragma once
// Video sync stage: decides how many times each filtered frame is encoded so that the output
// keeps its frame rate (constant rate: frames are duplicated or dropped) or keeps the source's
// timing (variable rate: only frames that would go back in time are dropped). The decisions are
// the command-line tool's, so that both pick the same source frames.

#include "engine/pipeline/FFPipeline.h"

namespace tarvo {

// StartCfr is constant rate that does not fill the time before the first frame; the engine
// chooses it for a source holding nothing but the video stream.
enum class VideoSync { Passthrough = 0, Cfr = 1, Vfr = 2, StartCfr = 3, Drop = 255, Auto = -1 };

// What to encode for one frame: `copies` frames in all, of which the first `repeats` are the
// frame before it again (a gap in the source is filled with what was showing).
struct SyncDecision {
  int copies = 1;
  int repeats = 0;
};

class FrameSync {
public:
  // timeBase is the encoder's (1 / frame rate).
  void setup(VideoSync method, AVRational timeBase) {
    method_ = method;
    timeBase_ = timeBase;
  }
  // For a frame at ptsUs (microseconds) lasting `length` output frames. The copies take the
  // timestamps nextPts(), nextPts() + 1, ... in the encoder's time base; advance() by the number
  // encoded.
  SyncDecision decide(int64_t ptsUs, double length);
  // Copies of the last frame that end the stream, after the last decide().
  int atEnd() const;
  void advance(int encoded) {
    nextPts_ += encoded;
    encoded_ += encoded;
  }
  int64_t nextPts() const { return nextPts_; }

  int duplicated = 0;
  int dropped = 0;

private:
  // Where the frame falls in output frames, nudged off exact halves as the tool does.
  double position(int64_t ptsUs) const;
  void count(const SyncDecision &decision);

  VideoSync method_ = VideoSync::Cfr;
  AVRational timeBase_{1, 25};
  int64_t nextPts_ = 0;
  int64_t encoded_ = 0;
  int recentRepeats_[3] = {0, 0, 0}; // of the last three decisions, newest first
  bool lastDropped_ = false;
};

} // namespace tarvo
