#pragma once
// Timestamp jumps of formats whose clock may restart (MPEG-TS, MPEG-PS): recordings joined from
// segments, cameras that reset their clock. A jump back by more than a tenth of a second, or by
// more than ten seconds either way, is taken out of the file's timestamps, so that what follows
// continues where the stream was; the command-line tool mends these files the same way.

#include "engine/pipeline/FFPipeline.h"

#include <vector>

namespace tarvo {

class TimeJumps {
public:
  // Only files whose format marks its timestamps as discontinuous are mended.
  void setup(const AVFormatContext *context);
  // Shifts the packet's timestamps by the offset the jumps so far add up to, and takes a new
  // jump into the offset first.
  void mend(const AVFormatContext *context, AVPacket *packet);

private:
  struct StreamClock {
    int64_t lastUs = AV_NOPTS_VALUE; // dts of its last packet
    int64_t nextUs = AV_NOPTS_VALUE; // where its next packet is expected
  };
  void shift(AVPacket *packet, AVRational timeBase) const;
  bool jumped(const StreamClock &clock, int64_t dtsUs, int64_t &deltaUs) const;

  bool enabled_ = false;
  int64_t offsetUs_ = 0;
  int64_t fileLastUs_ = AV_NOPTS_VALUE;
  std::vector<StreamClock> clocks_;
};

} // namespace tarvo
