/*
 * Draws a panel's background and then hands the surface to OnAfterPaint. With a picture, the
 * picture is cut once for each scale and split into first, middle and last pieces; the ends keep
 * their length and the middle stretches. Without a picture, SurfaceColor fills the rect opaque and
 * is then faded by Alpha.
 */
#include "DDUIPanel.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include <cmath>

namespace tarvo::ddui {

TDDUIPanel::TDDUIPanel(TDduiControl *parent) : TDduiParentControl(parent) {
  RepaintOnStateChange = false;
  SetBounds(0, 0, 300, 200);
}

void TDDUIPanel::SetImgBack(const TPngImage &picture) {
  imgBack_ = picture;
  // Resetting the cached scale makes PrepareBack cut again at the next drawing, for any nonzero
  // scale.
  backScale_ = 0; // cut again at the next drawing
  Invalidate();
}

void TDDUIPanel::PrepareBack(double scale) {
  if (backScale_ == scale && backSplit_ == ImgSplit)
    return;
  backScale_ = scale;
  backSplit_ = ImgSplit;
  back_ = {};
  // The split is vertical only when left/right is empty and top/bottom is valid: Left = Right = 0,
  // Top 4 and Bottom 12 cut from top to bottom.
  vertical_ = !(ImgSplit.Left < ImgSplit.Right) && ImgSplit.Top < ImgSplit.Bottom;
  const TPngImage dense = MatchScale(imgBack_, scale);
  // Split positions are logical pixels, scaled to the picture's density: Left 10 at scale 1.5
  // gives 15.
  const int c1 = int(std::lround((vertical_ ? ImgSplit.Top : ImgSplit.Left) * scale));
  const int c2 = int(std::lround((vertical_ ? ImgSplit.Bottom : ImgSplit.Right) * scale));
  split_ = (ImgSplit.Left < ImgSplit.Right || vertical_) &&
           (vertical_ ? SplitPng3Ver(dense, c1, c2, 255, clNone, back_)
                      : SplitPng3Hor(dense, c1, c2, 255, clNone, back_));
  // With no valid split, or a failed cut, the whole picture is stretched over the panel.
  if (!split_)
    back_.Middle = dense;
}

// The ends at the ends of the panel with their own length, the middle stretched between them.
void TDDUIPanel::DrawBack(TDduiSurface &surface, const TRect &r) {
  PrepareBack(surface.Scale);
  if (!split_) {
    DrawPngStretched(back_.Middle, surface, r);
    return;
  }
  const TSize first = LogicalSize(back_.First), last = LogicalSize(back_.Last);
  if (vertical_) {
    DrawPngStretched(back_.First, surface, {r.left, r.top, r.right, r.top + first.height});
    DrawPngStretched(back_.Middle, surface,
                     {r.left, r.top + first.height, r.right, r.bottom - last.height});
    DrawPngStretched(back_.Last, surface, {r.left, r.bottom - last.height, r.right, r.bottom});
  } else {
    DrawPngStretched(back_.First, surface, {r.left, r.top, r.left + first.width, r.bottom});
    DrawPngStretched(back_.Middle, surface,
                     {r.left + first.width, r.top, r.right - last.width, r.bottom});
    DrawPngStretched(back_.Last, surface, {r.right - last.width, r.top, r.right, r.bottom});
  }
}

void TDDUIPanel::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  if (!imgBack_.Empty()) {
    DrawBack(surface, r);
  } else if (Alpha() > 0) {
    FillSurfaceRect(surface, r,
                    0xFF000000u | (ColorRed(SurfaceColor) << 16) | (ColorGreen(SurfaceColor) << 8) |
                        ColorBlue(SurfaceColor));
    FadeRect(surface, r, Alpha());
  }
  bool reset = false;
  if (OnAfterPaint)
    OnAfterPaint(this, surface, r, reset);
  // The panel is made opaque again when the callback asked for it.
  if (reset)
    SetRectAlpha(surface, r, 255);
}

} // namespace tarvo::ddui
