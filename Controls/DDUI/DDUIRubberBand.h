#pragma once

// The rubber band of a multi-select list: armed by a press, shown once the pointer is more than
// 10 pixels away from the press point in either direction, spanning the press point and the
// pointer within the list's rows area, and drawn with its picture stretched over it (its one-pixel
// rim kept).

#include "DDUISurface.h"

#include "core/PngImage.h"

namespace tarvo::ddui {

class TDduiRubberBand {
public:
  static constexpr int kStartDistance = 10;

  void Arm(TPoint press);
  // Follows the pointer within area; true when the band shows.
  bool Track(TPoint pointer, const TRect &area);
  // Forgets the press; answers whether the band was showing.
  bool End();
  bool Active() const { return active_; }
  const TRect &Rect() const { return rect_; }
  void Draw(TDduiSurface &surface, const TPngImage &picture) const;

private:
  TPoint press_;
  bool armed_ = false;
  bool active_ = false;
  TRect rect_;
};

} // namespace tarvo::ddui
