/*
 * Turns each filtered frame's timestamp into a count of encoded copies. decide converts the
 * frame's time into a position in output frames and compares it with nextPts_, the slot the
 * encoder has reached. Depending on the method, it then duplicates, drops or moves that slot.
 * count tallies duplicated and dropped frames and keeps the last three repeat counts, from which
 * atEnd takes the median. Callers must advance() by what they encoded before the next decide.
 */
#include "engine/pipeline/FFSync.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

double FrameSync::position(int64_t ptsUs) const {
  // Microseconds become output frames: with time base 1/25, 1,000,000 µs gives 25.0.
  const double exact = static_cast<double>(ptsUs) * timeBase_.den / timeBase_.num / AV_TIME_BASE;
  // The 1/131072 nudge pushes exact halves away from zero, so later rounding does not land on a
  // tie.
  return exact + (exact > 0 ? 1.0 : -1.0) / (1 << 17);
}

SyncDecision FrameSync::decide(int64_t ptsUs, double length) {
  SyncDecision decision;
  // A frame without a timestamp is encoded once, and still counted.
  if (ptsUs == AV_NOPTS_VALUE) {
    count(decision);
    return decision;
  }
  double at = position(ptsUs);
  double early = at - static_cast<double>(nextPts_); // < 0: the frame is late
  double delta = early + length;
  // a late frame that still reaches into the next slot is taken as starting there
  if (early < 0 && delta > 0 && method_ != VideoSync::Passthrough && method_ != VideoSync::Drop) {
    at = static_cast<double>(nextPts_);
    early = 0;
  }
  switch (method_) {
  case VideoSync::StartCfr:
    // For StartCfr's first frame arriving half a slot or more late, the output starts at the
    // frame's own position, so the gap before it is not filled.
    if (encoded_ == 0 && early >= 0.5) {
      delta = length;
      early = 0;
      nextPts_ = std::llrint(at);
    }
    [[fallthrough]];
  case VideoSync::Cfr:
  case VideoSync::Auto:
    // delta is how many slots the frame covers from nextPts_. A frame at 3.0 with length 1 when
    // nextPts_ is 0 gives delta 4, so 4 copies. Since early is 3, llrint(2.4) = 2 of those are
    // repeats of the previous frame.
    if (delta < -1.1) {
      decision.copies = 0;
    } else if (delta > 1.1) {
      decision.copies = static_cast<int>(std::llrint(static_cast<float>(delta)));
      if (early > 1.1)
        decision.repeats = static_cast<int>(std::llrint(static_cast<float>(early - 0.6)));
    }
    break;
  case VideoSync::Vfr:
    // Vfr drops only a frame at least 0.6 slots behind, and moves nextPts_ forward to a frame that
    // is ahead instead of filling the gap.
    if (delta <= -0.6)
      decision.copies = 0;
    else if (delta > 0.6)
      nextPts_ = std::llrint(at);
    break;
  case VideoSync::Drop:
  case VideoSync::Passthrough:
    nextPts_ = std::llrint(at);
    break;
  }
  // The number of repeats can never exceed the number of copies encoded.
  decision.repeats = std::min(decision.repeats, decision.copies);
  count(decision);
  return decision;
}

void FrameSync::count(const SyncDecision &decision) {
  // Shifts the history so that recentRepeats_[0] always holds the newest decision.
  std::copy_backward(recentRepeats_, recentRepeats_ + 2, recentRepeats_ + 3);
  recentRepeats_[0] = decision.repeats;
  // a dropped frame that is shown again as a repeat was not dropped after all
  if (decision.repeats == 0 && lastDropped_)
    ++dropped;
  const int shownAnyway = decision.repeats > 0 && lastDropped_ ? 1 : 0;
  // One copy is the frame itself whenever copies exceed repeats. Only copies beyond that, and
  // beyond a revived dropped frame, count as duplicates.
  const int shownOnce = decision.copies > decision.repeats ? 1 : 0;
  if (decision.copies > shownAnyway + shownOnce)
    duplicated += decision.copies - shownAnyway - shownOnce;
  lastDropped_ = decision.copies == decision.repeats;
}

int FrameSync::atEnd() const {
  const int a = recentRepeats_[0], b = recentRepeats_[1], c = recentRepeats_[2];
  // Median of the last three repeat counts: 0, 3, 1 gives max(0, min(3, 1)) = 1.
  return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

} // namespace tarvo
