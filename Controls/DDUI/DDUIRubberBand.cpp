#include "DDUIRubberBand.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include <algorithm>
#include <cstdlib>

namespace tarvo::ddui {

void TDduiRubberBand::Arm(TPoint press) {
  press_ = press;
  armed_ = true;
  active_ = false;
  rect_ = {};
}

bool TDduiRubberBand::Track(TPoint pointer, const TRect &area) {
  if (!armed_)
    return false;
  if (!active_ && std::abs(pointer.x - press_.x) <= kStartDistance &&
      std::abs(pointer.y - press_.y) <= kStartDistance)
    return false;
  active_ = true;
  // One pixel past the pointer, so that a band dragged up or left covers what the same band
  // dragged down or right does.
  const TRect spanned{std::min(press_.x, pointer.x), std::min(press_.y, pointer.y),
                      std::max(press_.x, pointer.x) + 1, std::max(press_.y, pointer.y) + 1};
  rect_ = spanned.intersected(area);
  return true;
}

bool TDduiRubberBand::End() {
  const bool wasActive = active_;
  armed_ = active_ = false;
  rect_ = {};
  return wasActive;
}

void TDduiRubberBand::Draw(TDduiSurface &surface, const TPngImage &picture) const {
  if (!active_ || rect_.isEmpty() || picture.Empty())
    return;
  // Stretched, but keeping the picture's one-pixel rim at every size.
  const TSize size = LogicalSize(picture);
  const TDduiPadding rim{1, 1, size.width - 1, size.height - 1};
  DrawPngAt(PrepareImage(picture, rim, {rect_.width(), rect_.height()}, surface.Scale), surface,
            rect_);
}

} // namespace tarvo::ddui
