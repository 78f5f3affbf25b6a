#include "engine/pipeline/FFSync.h"

#include <cmath>

namespace tarvo {

int FrameSync::copies(int64_t ptsUs, double length, int64_t &firstPts) {
  firstPts = nextPts_;
  if (ptsUs == AV_NOPTS_VALUE)
    return 1;
  const double position = static_cast<double>(ptsUs) * timeBase_.den / timeBase_.num / AV_TIME_BASE;
  const double early = position - static_cast<double>(nextPts_); // < 0: the frame is late
  int count = 1;
  switch (method_) {
  case VideoSync::Cfr:
  case VideoSync::Auto: {
    const double delta = early + length;
    if (delta < -1.1)
      count = 0;
    else if (delta > 1.1)
      count = static_cast<int>(std::lrint(delta));
    break;
  }
  case VideoSync::Vfr:
  case VideoSync::Drop:
  case VideoSync::Passthrough:
    if (early <= -0.6)
      count = 0;
    else if (early > 0.6)
      firstPts = nextPts_ = std::llrint(position);
    break;
  }
  if (count == 0)
    ++dropped;
  else if (count > 1)
    duplicated += count - 1;
  return count;
}

} // namespace tarvo
