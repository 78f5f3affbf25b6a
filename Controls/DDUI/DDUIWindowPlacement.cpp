#include "DDUIWindowPlacement.h"

#include <algorithm>

namespace tarvo::ddui {

namespace {

// One axis of the face: its start and length, kept within [lo, hi).
void FitSpan(int &start, int &length, int lo, int hi, bool resizable) {
  if (resizable)
    length = std::min(length, hi - lo);
  start = length > hi - lo ? lo : std::clamp(start, lo, hi - length);
}

} // namespace

TRect PlaceInWorkArea(const TRect &bounds, const TDduiPadding &shadow, const TRect &work,
                      bool resizable) {
  if (work.isEmpty())
    return bounds;
  int left = bounds.left + shadow.Left, top = bounds.top + shadow.Top;
  int width = bounds.width() - shadow.Left - shadow.Right;
  int height = bounds.height() - shadow.Top - shadow.Bottom;
  FitSpan(left, width, work.left, work.right, resizable);
  FitSpan(top, height, work.top, work.bottom, resizable);
  return {left - shadow.Left, top - shadow.Top, left + width + shadow.Right,
          top + height + shadow.Bottom};
}

} // namespace tarvo::ddui
