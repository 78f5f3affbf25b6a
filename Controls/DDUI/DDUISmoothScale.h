#pragma once

// Pictures scaled for showing, not for skins: interpolated between neighbouring pixels when
// growing and averaged over the covered pixels when shrinking, so a small video frame shown
// large looks soft rather than blocky.

#include "DDUISurface.h"
#include "core/PngImage.h"

namespace tarvo::ddui {

// The picture at width x height pixels (same Scale); empty for an empty picture or size.
// Colours are weighted by alpha, so transparent pixels lend no colour to their neighbours.
TPngImage SmoothScaled(const TPngImage &png, int width, int height);

// A picture drawn smoothly scaled over a logical rectangle. The scaled copy is kept until the
// rectangle's device size or the picture changes, so that drawing it again costs a copy.
class TDduiSmoothPicture {
public:
  const TPngImage &Picture() const { return picture_; }
  bool Empty() const { return picture_.Empty(); }
  void SetPicture(TPngImage picture);
  void Draw(TDduiSurface &surface, const TRect &logical);

private:
  TPngImage picture_, shown_;
};

} // namespace tarvo::ddui
