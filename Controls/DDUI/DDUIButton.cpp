/*
 * Draws and drives a push button or tab button. Prepare turns the skin strip into face_, and it is
 * rebuilt on skin, size, scale and layer changes. DrawTo picks a status from enabled, selected,
 * pressed and hovered state, draws the matching frame, then the glyph and caption, and a focus
 * ring when the skin has no focus frame. Tab buttons share selection with same-group tab siblings
 * through Select, reached from a left press, Space or Return, and the arrow keys. DrawCaption
 * records whether the caption was cut, and captionHint_ turns a cut caption into the hint.
 */
#include "DDUIButton.h"
#include "DDUIForm.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include <algorithm>

namespace tarvo::ddui {

using namespace platform;

TDDUIButton::TDDUIButton(TDduiControl *parent) : TDduiGraphicControl(parent) {
  TabStop = true;
  FontDisable.color = 0x808080;
  SetBounds(0, 0, 100, 25);
}

void TDDUIButton::SetImgBtn(const TPngImage &strip) {
  imgBtn_ = strip;
  SkinChanged();
}

void TDDUIButton::SkinChanged() {
  Prepare();
  Invalidate();
}

void TDDUIButton::SetCaption(const std::string &caption) {
  if (caption == caption_)
    return;
  caption_ = caption;
  captionHint_.Update(*this, caption_, false); // a hint the old caption replaced comes back
  Invalidate();
}

void TDDUIButton::SetGraph(const TPngImage &glyph) {
  graph_ = glyph;
  Invalidate();
}

void TDDUIButton::SetBtnStatus(TBtnStatus status) {
  if (status == status_)
    return;
  status_ = status;
  Invalidate();
}

void TDDUIButton::Prepare() {
  // The guard stops re-entry if SetBounds below leads back here through Resized.
  if (preparing_)
    return;
  preparing_ = true;
  // Frames are composed at the current size and device scale; with AutoSize and no vertical split,
  // the face keeps the strip frame's height.
  face_.Prepare(imgBtn_, BtnStateCount, BtnSplit, {Width(), Height()}, DeviceScale(), AutoSize);
  // Only a present normal frame resizes the control; without one the bounds stay.
  if (AutoSize && face_.Has(0)) {
    const TSize size = face_.NormalSize();
    SetBounds(Left(), Top(), size.width, size.height);
  }
  // A one-frame strip moves to index 1, leaving frame 0 empty, so the button shows nothing until
  // hovered.
  if (BtnStateCount == 1)
    face_.MoveSingleToOver();
  preparing_ = false;
}

//  enabled  status    pressed  hovered  shown
//  no       any       any      any      bsDisable
//  yes      bsSelect  any      any      bsSelect
//  yes      other     yes      any      bsDown
//  yes      other     no       yes      bsOver
//  yes      other     no       no       bsNormal
TBtnStatus TDDUIButton::CurrentStatus() const {
  if (!EnabledOnTop())
    return TBtnStatus::bsDisable;
  // Selected outranks press and hover, so a selected tab keeps its look under the mouse.
  if (status_ == TBtnStatus::bsSelect)
    return status_;
  if (Pressed())
    return TBtnStatus::bsDown;
  return Hovered() ? TBtnStatus::bsOver : TBtnStatus::bsNormal;
}

//  status     frame
//  bsNormal   0
//  bsOver     1
//  bsDown     2
//  bsDisable  3 (nothing without one)
//  bsSelect   4, else 2
//  bsFocus    5, else 0
const TPngImage &TDDUIButton::StatePicture(TBtnStatus status) const {
  switch (status) {
  case TBtnStatus::bsOver:
    return face_.Frame(1);
  case TBtnStatus::bsDown:
    return face_.Frame(2);
  case TBtnStatus::bsDisable:
    return face_.Frame(3);
  case TBtnStatus::bsSelect:
    // A 4-frame strip has no frame 4, so a selected button reuses the down picture.
    return face_.Has(4) ? face_.Frame(4) : face_.Frame(2);
  case TBtnStatus::bsFocus:
    return face_.Has(5) ? face_.Frame(5) : face_.Frame(0);
  case TBtnStatus::bsNormal:
    break;
  }
  return face_.Frame(0);
}

const TDduiFont &TDDUIButton::StateFont(TBtnStatus status) const {
  switch (status) {
  case TBtnStatus::bsOver:
    return FontOver;
  case TBtnStatus::bsDown:
    return FontDown;
  case TBtnStatus::bsDisable:
    return FontDisable;
  case TBtnStatus::bsSelect:
    return FontSelect;
  case TBtnStatus::bsFocus:
    return FontFocus;
  case TBtnStatus::bsNormal:
    break;
  }
  return FontNormal;
}

void TDDUIButton::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  TBtnStatus status = CurrentStatus();
  // The skin's focus frame replaces only the normal picture. A focused button that is hovered,
  // pressed or selected keeps its picture and gets the drawn ring instead.
  const bool focusFrame = Focused() && status == TBtnStatus::bsNormal && face_.Has(5);
  if (focusFrame)
    status = TBtnStatus::bsFocus;
  DrawPngAt(StatePicture(status), surface, r);
  // Right-justified: the caption is placed first, and DrawCaption draws the glyph to its left, so
  // an empty glyph rectangle is passed here.
  if (RightJustify) {
    DrawCaption(surface, status, {});
  } else {
    // Otherwise the glyph is drawn first, so that a left-layout caption can start after its
    // rectangle.
    const TRect glyph = DrawGlyph(surface, status, 0);
    DrawCaption(surface, status, glyph);
  }
  // The ring appears only when focus is not already shown by the skin's focus frame.
  if (Focused() && !focusFrame)
    DrawFocusRing(surface, r);
  if (OnAfterDraw)
    OnAfterDraw(this, surface);
}

TRect TDDUIButton::DrawGlyph(TDduiSurface &surface, TBtnStatus status, int captionLeft) {
  const TRect r = CachedRect();
  const bool enabled = status != TBtnStatus::bsDisable;
  // The back list picks its item like the strip does: normal 0, over 1, disabled 3, and 2 for
  // down, select or focus.
  if (ImgBtnBackList) {
    const int item = status == TBtnStatus::bsNormal    ? 0
                     : status == TBtnStatus::bsOver    ? 1
                     : status == TBtnStatus::bsDisable ? 3
                                                       : 2;
    // A list with fewer items draws nothing for that state.
    if (item < ImgBtnBackList->Count())
      ImgBtnBackList->Draw(surface, r.left, r.top, item);
  }
  // An image list takes priority over graph_: this branch returns, and the glyph picture is not
  // drawn.
  if (Imagelist && Imgindex != -1) {
    int index = Imgindex;
    int x = r.left + GraphLeftFix + 2;
    // JustUseImgList offsets the index by state, so Imgindex 8 while hovered draws item 9. It also
    // passes true as the enabled argument in every state.
    if (JustUseImgList) {
      x = r.left + GraphLeftFix;
      index += status == TBtnStatus::bsOver      ? 1
               : status == TBtnStatus::bsDown    ? 2
               : status == TBtnStatus::bsDisable ? 3
                                                 : 0;
    }
    // An index outside the list gives no glyph, so the caption is laid out as if there were none.
    if (index < 0 || index >= Imagelist->Count())
      return {};
    // Centred vertically, then shifted by GraphTopFix; for example, height 25 and image height 16
    // give (25 - 16) / 2 = 4.
    const int y = r.top + (Height() - Imagelist->ImgHeight) / 2 + GraphTopFix;
    Imagelist->Draw(surface, x, y, index, enabled || JustUseImgList);
    return TRect::fromSize(x, y, Imagelist->ImgWidth, Imagelist->ImgHeight);
  }
  if (graph_.Empty())
    return {};
  const TSize g = LogicalSize(graph_);
  const bool pressed = status == TBtnStatus::bsDown;
  TPoint at;
  switch (Layout) {
  case TGlyphLayout::tlGlphyLeft:
    // With RightJustify the glyph ends 2 pixels left of captionLeft, the caption's left edge
    // passed in by DrawCaption.
    at = {RightJustify ? captionLeft - 2 - g.width : r.left + GraphLeftFix + 2,
          r.top + (Height() - g.height) / 2 + GraphTopFix};
    break;
  case TGlyphLayout::tlGlphyTop:
    at = {r.left + (Width() - g.width) / 2 + GraphLeftFix, r.top + GraphTopFix + 2};
    break;
  case TGlyphLayout::tlGlphyRight:
    at = {r.left + Width() + GraphLeftFix - 2 - g.width, r.top + (Height() - g.height) / 2};
    break;
  case TGlyphLayout::tlGlphyBottom:
    at = {r.left + (Width() - g.width) / 2 + GraphLeftFix,
          r.top + Height() + GraphTopFix - 2 - g.height + (pressed ? 1 : 0)};
    break;
  }
  const TRect glyph = TRect::fromSize(at.x, at.y, g.width, g.height);
  if (enabled) {
    DrawPngAt(graph_, surface, glyph);
  } else {
    TPngImage grey = graph_;
    GrayPng(grey, 255);
    DrawPngAt(grey, surface, glyph);
  }
  return glyph;
}

void TDDUIButton::DrawCaption(TDduiSurface &surface, TBtnStatus status, const TRect &glyph) {
  truncated_ = false;
  // An empty caption still updates the hint, so a hint saved while an earlier caption was cut
  // comes back.
  if (caption_.empty()) {
    captionHint_.Update(*this, caption_, false);
    return;
  }
  const TRect r = CachedRect();
  const TDduiFont &font = StateFont(status);
  const unsigned prefix = ShowAccelChar ? unsigned(tfNoPrefix) : 0u;
  const TSize text = MeasureSurfaceText(font, caption_, tfSingleLine | prefix);
  const int w = Width(), h = Height();
  int x;
  // Horizontal start relative to the control; for example, width 100, text 40 and no RightLimite
  // give (100 - 40) / 2 = 30.
  if (RightJustify)
    x = w - text.width - 2;
  else if (JustCaptionLeft || CenterJustify)
    x = CaptionLeftFix;
  else
    x = ((RightLimite > 0 ? RightLimite : w) - text.width) / 2 + CaptionLeftFix;
  // A left glyph pushes the caption to 2 pixels past the glyph's right edge, plus CaptionLeftFix.
  if (Layout == TGlyphLayout::tlGlphyLeft && !glyph.isEmpty() && !RightJustify)
    x = glyph.right - r.left + CaptionLeftFix + 2;
  // A start at or left of the edge, as with text wider than the button, is moved to 6 and marked
  // as cut.
  if (x <= 0) {
    x = 6;
    truncated_ = true;
  }
  // CenterJustify spans to the right margin and centres within it. Otherwise the box ends at the
  // text's width, capped 2 pixels inside the right edge.
  int right = CenterJustify ? w - 2 : x + text.width;
  if (right > w - 2) {
    right = w - 2;
    truncated_ = true;
  }
  const int top = (h - text.height) / 2 + CaptionTopFix;
  // The bottom is kept 2 pixels above the control's lower edge.
  const int bottom = std::min(top + text.height, h - 2);
  const unsigned format =
      (CenterJustify ? tfCenter : tfLeft) | tfSingleLine | tfEndEllipsis | prefix;
  DrawSurfaceText(surface, font, {r.left + x, r.top + top, r.left + right, r.top + bottom}, format,
                  caption_);
  // Only now is x known, so the right-justified glyph is drawn left of the caption here.
  if (RightJustify)
    DrawGlyph(surface, status, r.left + x);
  // Runs on every draw, so the hint follows whether the caption fits.
  captionHint_.Update(*this, caption_, truncated_);
}

void TDDUIButton::Select() {
  if (status_ == TBtnStatus::bsSelect)
    return;
  // Only tab buttons with the same GroupIndex under the same parent are deselected; plain buttons
  // in the group are left alone.
  if (Parent())
    for (TDduiControl *sibling : Parent()->Children()) {
      auto *tab = dynamic_cast<TDDUIButton *>(sibling);
      if (tab && tab != this && tab->ButtonTab && tab->GroupIndex == GroupIndex &&
          tab->status_ == TBtnStatus::bsSelect)
        tab->SetBtnStatus(TBtnStatus::bsNormal);
    }
  SetBtnStatus(TBtnStatus::bsSelect);
  // OnSelect fires only on a real change, since a tab that is already selected returns early.
  if (OnSelect)
    OnSelect(this);
}

void TDDUIButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (ButtonTab && status_ == TBtnStatus::bsSelect)
    return; // a selected tab ignores presses
  TDduiGraphicControl::MouseDown(button, shift, x, y);
  // The base handles the press first; a left press on a tab then selects at once, not on release.
  if (ButtonTab && button == TMouseButton::Left)
    Select();
}

void TDDUIButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The press that just selected this tab is still Pressed, so its release reaches the base and
  // ends the press. Other releases on a selected tab are dropped.
  if (ButtonTab && status_ == TBtnStatus::bsSelect && !Pressed())
    return;
  TDduiGraphicControl::MouseUp(button, shift, x, y);
}

TDDUIButton *TDDUIButton::NeighbourTab(int direction) const {
  TDDUIButton *best = nullptr;
  if (!Parent())
    return nullptr;
  for (TDduiControl *sibling : Parent()->Children()) {
    auto *tab = dynamic_cast<TDDUIButton *>(sibling);
    if (!tab || tab == this || !tab->ButtonTab || tab->GroupIndex != GroupIndex ||
        !tab->ShowingOnTop() || !tab->EnabledOnTop())
      continue;
    // d is the distance in the asked direction; for example, direction -1, a tab at 20 and this at
    // 100 give d = 80. The smallest positive d wins.
    const int d = (tab->Left() - Left()) * direction;
    if (d > 0 && (!best || (best->Left() - Left()) * direction > d))
      best = tab;
  }
  return best;
}

bool TDDUIButton::KeyDown(int key, TShiftState) {
  // Space and Return select a tab, fire Onclick for either kind of button, and report the key as
  // handled.
  if (key == keySpace || key == keyReturn) {
    if (ButtonTab)
      Select();
    if (Onclick)
      Onclick(this);
    return true;
  }
  // Left and Right on a tab report handled even when there is no neighbour in that direction.
  if (ButtonTab && (key == keyLeft || key == keyRight)) {
    if (TDDUIButton *next = NeighbourTab(key == keyLeft ? -1 : 1)) {
      TopLayer()->SetFocusedControl(next);
      next->Select();
    }
    return true;
  }
  return false;
}

bool TDDUIButton::CanFocus() const {
  return TDduiGraphicControl::CanFocus() && (!ButtonTab || status_ == TBtnStatus::bsSelect);
}

void TDDUIButton::FocusChanged(bool) {
  // Focus changes the look (focus frame or ring), so the button repaints.
  Invalidate();
}

} // namespace tarvo::ddui
