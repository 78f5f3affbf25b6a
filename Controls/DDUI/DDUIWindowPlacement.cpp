#include "DDUIWindowPlacement.h"

#include <algorithm>

namespace tarvo::ddui {

namespace {

// One axis of the face: its start and length, kept within [lo, hi), no shorter than shortest
// unless it already is.
void FitSpan(int &start, int &length, int shortest, int lo, int hi) {
  length = std::min(length, std::max(hi - lo, shortest));
  start = length > hi - lo ? lo : std::clamp(start, lo, hi - length);
}

} // namespace

TRect PlaceInWorkArea(const TRect &bounds, const TDduiPadding &shadow, const TRect &work,
                      TSize smallest) {
  if (work.isEmpty())
    return bounds;
  const int bandX = shadow.Left + shadow.Right, bandY = shadow.Top + shadow.Bottom;
  int left = bounds.left + shadow.Left, top = bounds.top + shadow.Top;
  int width = bounds.width() - bandX, height = bounds.height() - bandY;
  FitSpan(left, width, smallest.width - bandX, work.left, work.right);
  FitSpan(top, height, smallest.height - bandY, work.top, work.bottom);
  return {left - shadow.Left, top - shadow.Top, left + width + shadow.Right,
          top + height + shadow.Bottom};
}

} // namespace tarvo::ddui
