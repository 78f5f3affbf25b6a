/*
 * Cuts state strips into the four looks of a part, fills in the missing ones, picks the look for a
 * part's marks, and draws a look into a rectangle.
 */
#include "DDUIStateFrames.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include <algorithm>

namespace tarvo::ddui {

TStateFrames CutStateFrames(const TPngImage &strip, int count, bool vertical,
                            bool twoAreNormalDisabled) {
  TStateFrames f;
  // Counts outside 1..4 are clamped; a strip with no normal frame yields an empty set, so callers
  // can test Empty.
  count = std::clamp(count, 1, 4);
  auto cut = [&](int index) {
    return vertical ? CutStateFrameVert(strip, count, index) : CutStateFrame(strip, count, index);
  };
  if (count == 2 && twoAreNormalDisabled) {
    f.Frame[psNormal] = cut(0);
    f.Frame[psDisabled] = cut(1);
  } else {
    for (int i = 0; i < count; ++i)
      f.Frame[i] = cut(i);
  }
  if (f.Frame[psNormal].Empty())
    return {};
  if (f.Frame[psHovered].Empty())
    f.Frame[psHovered] = f.Frame[psNormal];
  if (f.Frame[psPressed].Empty())
    f.Frame[psPressed] = f.Frame[psHovered];
  if (f.Frame[psDisabled].Empty())
    f.Frame[psDisabled] = RecolorPng(f.Frame[psNormal], clNone, 128);
  return f;
}

TPartState PartState(bool enabled, bool pressed, bool hovered) {
  if (!enabled)
    return psDisabled;
  if (pressed)
    return psPressed;
  return hovered ? psHovered : psNormal;
}

void DrawPngInto(const TPngImage &png, TDduiSurface &surface, const TRect &rect) {
  // Sizes compare in rounded logical pixels, so only an exact logical fit is drawn unstretched.
  if (LogicalSize(png) == TSize{rect.width(), rect.height()})
    DrawPngAt(png, surface, rect);
  else
    DrawPngStretched(png, surface, rect);
}

} // namespace tarvo::ddui
