/*
 * A skinned push button. Prepare cuts the image strip into state frames sized to the control.
 * DrawTo picks a frame and the matching font from the enabled, pressed, hovered and focused state,
 * and centres the caption over it. KeyDown turns Enter or Space into Onclick. Skin, size, scale
 * and top-layer changes all go through Prepare before the next paint.
 */
#include "DDUIStdButton.h"
#include "DDUIImage.h"

#include <algorithm>

namespace tarvo::ddui {

using namespace platform;

TDDUIStdButton::TDDUIStdButton(TDduiControl *parent) : TDduiParentControl(parent) {
  TabStop = true;
  FontDisable.color = 0x808080;
  SetBounds(0, 0, 100, 25);
}

void TDDUIStdButton::SetImgBtn(const TPngImage &strip) {
  imgBtn_ = strip;
  SkinChanged();
}

void TDDUIStdButton::SkinChanged() {
  Prepare();
  Invalidate();
}

void TDDUIStdButton::SetCaption(const std::string &caption) {
  if (caption == caption_)
    return;
  caption_ = caption;
  captionHint_.Update(*this, caption_, false);
  Invalidate();
}

void TDDUIStdButton::Prepare() {
  // SetBounds below calls Resized, which calls Prepare again; this flag stops that re-entry.
  if (preparing_)
    return;
  preparing_ = true;
  face_.Prepare(imgBtn_, BtnStateCount, BtnSplit, {Width(), Height()}, DeviceScale(), AutoSizeFix);
  if (AutoSizeFix && face_.Has(0)) {
    const TSize size = face_.NormalSize();
    SetBounds(Left(), Top(), size.width, size.height);
  }
  preparing_ = false;
}

//  disabled  pressed  hovered  focused  frame
//  yes       any      any      any      3
//  no        yes      any      any      2
//  no        no       yes      any      1
//  no        no       no       yes      4
//  no        no       no       no       0
int TDDUIStdButton::CurrentFrame() const {
  if (!EnabledOnTop())
    return 3;
  if (Pressed())
    return 2;
  if (Hovered())
    return 1;
  return Focused() ? 4 : 0;
}

void TDDUIStdButton::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  const int frame = CurrentFrame();
  DrawPngAt(face_.Frame(frame), surface, r);
  // Indexed by frame number, so this order must match the numbers CurrentFrame returns.
  const TDduiFont *fonts[5] = {&FontNormal, &FontOver, &FontDown, &FontDisable, &FontFocus};
  const TDduiFont &font = *fonts[frame];
  truncated_ = false;
  if (!caption_.empty()) {
    const TSize text = MeasureSurfaceText(font, caption_);
    // Width 100 and text 60 give x = 20. Text 120 gives x = -10, so the text restarts at 6 and its
    // right edge is cut to 98; either case marks the caption truncated.
    int x = (Width() - text.width) / 2 + CaptionLeftFix;
    if (x <= 0) {
      x = 6;
      truncated_ = true;
    }
    int right = x + text.width;
    if (right > Width() - 2) {
      right = Width() - 2;
      truncated_ = true;
    }
    const int top = (Height() - text.height) / 2 + CaptionTopFix;
    DrawSurfaceText(surface, font,
                    {r.left + x, r.top + top, r.left + right, r.top + top + text.height},
                    tfLeft | tfSingleLine | tfEndEllipsis | tfNoPrefix, caption_);
  }
  // The hint learns after each paint whether the caption was cut.
  captionHint_.Update(*this, caption_, truncated_);
  // A skin without a focus frame still shows where the keyboard is.
  if (Focused() && !face_.Has(4))
    DrawFocusRing(surface, r);
}

bool TDDUIStdButton::KeyDown(int key, TShiftState) {
  if (key != keyReturn && key != keySpace)
    return false;
  if (Onclick)
    Onclick(this);
  return true;
}

void TDDUIStdButton::FocusChanged(bool) {
  Invalidate();
}

} // namespace tarvo::ddui
