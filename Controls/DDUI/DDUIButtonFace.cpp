/*
 * Holds the state frames of a skin strip, swaps a cut caption into the control's hint, and draws
 * the focus ring. Prepare rebuilds frames_ from scratch on each call. Frame returns kNoFrame for
 * any missing index, so callers may ask for any state.
 */
#include "DDUIButtonFace.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

namespace tarvo::ddui {

namespace {
const TPngImage kNoFrame;
} // namespace

void TButtonFace::Prepare(const TPngImage &strip, int count, const TDduiPadding &split, TSize size,
                          double scale, bool autoSize) {
  frames_.clear();
  // An empty strip or a count of zero or less leaves no frames, so every Frame call returns the
  // empty picture.
  if (strip.Empty() || count <= 0)
    return;
  // Without a vertical split, the height comes from the first cut frame rather than from the
  // control.
  if (autoSize && !split.VerValid())
    size.height = LogicalSize(CutStateFrame(strip, count, 0)).height;
  for (int i = 0; i < count; ++i)
    frames_.push_back(PrepareFrame(strip, count, i, split, size, scale));
}

const TPngImage &TButtonFace::Frame(int i) const {
  return i >= 0 && i < int(frames_.size()) ? frames_[i] : kNoFrame;
}

TSize TButtonFace::NormalSize() const {
  return LogicalSize(Frame(0));
}

void TButtonFace::MoveSingleToOver() {
  // Only a single frame is shifted, so a second call changes nothing.
  if (frames_.size() == 1)
    frames_.insert(frames_.begin(), TPngImage());
}

void TCaptionHint::Update(TDduiControl &control, const std::string &caption, bool truncated) {
  // The original hint is saved only on the first cut, so later cut draws do not save the caption
  // over it.
  if (truncated && !showing_) {
    saved_ = control.Hint;
    showing_ = true;
  }
  if (truncated) {
    control.Hint = caption;
  } else if (showing_) {
    control.Hint = saved_;
    showing_ = false;
  }
}

void DrawFocusRing(TDduiSurface &surface, const TRect &r) {
  // A smaller rectangle would leave no room inside the 2-pixel inset.
  if (r.width() < 6 || r.height() < 6)
    return;
  // One logical pixel wide, two in from the edge, corners left out for a rounded look.
  const int l = r.left + 2, t = r.top + 2, rr = r.right - 2, b = r.bottom - 2;
  FillSurfaceRect(surface, {l + 1, t, rr - 1, t + 1}, kFocusColour);
  FillSurfaceRect(surface, {l + 1, b - 1, rr - 1, b}, kFocusColour);
  FillSurfaceRect(surface, {l, t + 1, l + 1, b - 1}, kFocusColour);
  FillSurfaceRect(surface, {rr - 1, t + 1, rr, b - 1}, kFocusColour);
}

} // namespace tarvo::ddui
