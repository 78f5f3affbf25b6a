/*
 * TDDUIImage shows one picture, chosen in order from its own picture, the storage item at index_,
 * then the list item at index_. The setters store a value and invalidate. DrawTo places the chosen
 * picture at the top-left, centred or stretched inside CachedRect, clipped to it. It calls
 * OnBufferBeforeDraw before the picture and OnAfterDrawPaint after it, and either hook may fill in
 * a rectangle that gets the control's Alpha at the end.
 */
#include "DDUIImageControl.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

namespace tarvo::ddui {

namespace {
// Source returns a reference, so "no picture" needs a long-lived empty image rather than a
// temporary.
const TPngImage kNone;
}

TDDUIImage::TDDUIImage(TDduiControl *parent) : TDduiGraphicControl(parent) {
  RepaintOnStateChange = false;
  SetBounds(0, 0, 100, 100);
}

void TDDUIImage::SetPicture(const TPngImage &picture) {
  picture_.SetPicture(picture);
  Invalidate();
}

void TDDUIImage::SetImageIndex(int index) {
  // The index is accepted when either source holds it; with 3 storage items and 5 list items,
  // index 4 passes through the list alone.
  const bool inStorage = ImgStorage && index >= 0 && index < int(ImgStorage->Images.size());
  const bool inList = ImgList && index >= 0 && index < ImgList->Count();
  if (!inStorage && !inList)
    return;
  index_ = index;
  // Auto-sizing applies only while the own picture is empty, because otherwise Source would return
  // that picture and not the indexed one.
  if (AutoImageSize && picture_.Empty()) {
    const TSize size = LogicalSize(Source());
    SetBounds(Left(), Top(), size.width, size.height);
  }
  Invalidate();
}

void TDDUIImage::SetCenter(bool on) {
  center_ = on;
  Invalidate();
}

void TDDUIImage::SetStretch(bool on) {
  stretch_ = on;
  Invalidate();
}

void TDDUIImage::SetSmooth(bool on) {
  smooth_ = on;
  Invalidate();
}

const TPngImage &TDDUIImage::Source() const {
  if (!picture_.Empty())
    return picture_.Picture();
  // Storage Picture returns an empty image out of range, so index_ -1 or a too-large index falls
  // through to the list.
  if (ImgStorage && !ImgStorage->Picture(index_).Empty())
    return ImgStorage->Picture(index_);
  if (ImgList && index_ >= 0 && index_ < ImgList->Count())
    return ImgList->Items[index_].Png;
  return kNone;
}

void TDDUIImage::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  TRect reset;
  if (OnBufferBeforeDraw)
    OnBufferBeforeDraw(this, surface, r, reset);
  const TPngImage &source = Source();
  if (!source.Empty()) {
    const TSize size = LogicalSize(source);
    // Centring offsets by half the spare room: a control 100 wide with a picture 40 wide draws it
    // from r.left + 30.
    TRect at = TRect::fromSize(r.left, r.top, size.width, size.height);
    if (stretch_)
      at = r;
    else if (center_)
      at = TRect::fromSize(r.left + (Width() - size.width) / 2,
                           r.top + (Height() - size.height) / 2, size.width, size.height);
    // Clipping keeps a picture larger than the control, even a centred one with a negative offset,
    // inside r.
    at = at.intersected(r);
    // Only the control's own picture takes the smooth path; storage and list items are always
    // stretched by DrawPngStretched.
    if (stretch_ && smooth_ && !picture_.Empty())
      picture_.Draw(surface, at);
    else if (stretch_)
      DrawPngStretched(source, surface, at);
    else
      DrawPngAt(source, surface, TRect::fromSize(at.left, at.top, at.width(), at.height()));
    // A picture without alpha of its own takes the control's.
    if (!source.HasAlpha())
      SetRectAlpha(surface, at, Alpha());
  }
  if (OnAfterDrawPaint)
    OnAfterDrawPaint(this, surface, r, reset);
  if (!reset.isEmpty())
    SetRectAlpha(surface, reset, Alpha());
}

} // namespace tarvo::ddui
