/*
 * Draws and drives a check box or radio item. Prepare builds face_ from the radio or check strip
 * at the strip's own frame size. CurrentFrame picks a frame from disabled, pressed, hovered and
 * checked state. DrawTo draws the box, then the caption to its right, the focus ring, and the hint
 * update. Presses and Space go through MayChange and Toggle; SetChecked unchecks same-group radio
 * siblings; the arrow keys move the check through a radio group in focus order.
 */
#include "DDUICheckBox.h"
#include "DDUIForm.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include <algorithm>

namespace tarvo::ddui {

using namespace platform;

TDDUICheckBox::TDDUICheckBox(TDduiControl *parent) : TDduiGraphicControl(parent) {
  TabStop = true;
  SetBounds(0, 0, 80, 20);
}

void TDDUICheckBox::SetImgCheckBox(const TPngImage &strip) {
  imgCheck_ = strip;
  Prepare();
  Invalidate();
}

void TDDUICheckBox::SetImgRadioBox(const TPngImage &strip) {
  imgRadio_ = strip;
  Prepare();
  Invalidate();
}

void TDDUICheckBox::SetRadioItem(bool radio) {
  radioItem_ = radio;
  Prepare();
  Invalidate();
}

void TDDUICheckBox::Prepare() {
  // The box keeps its own size: no split.
  const TPngImage &strip = radioItem_ ? imgRadio_ : imgCheck_;
  // The box keeps the size of one cut frame; for example, a strip 160 wide with 8 frames gives
  // boxes 20 wide.
  const TSize frame = LogicalSize(CutStateFrame(strip, CheckStateCount, 0));
  face_.Prepare(strip, CheckStateCount, {}, frame, DeviceScale(), false);
}

void TDDUICheckBox::SetChecked(bool checked) {
  if (checked == checked_)
    return;
  checked_ = checked;
  // Siblings are set to false, which never leads back here, so the unchecking does not recurse.
  if (checked_ && radioItem_)
    UncheckRadioSiblings();
  Invalidate();
}

void TDDUICheckBox::SetCaption(const std::string &caption) {
  if (caption == caption_)
    return;
  caption_ = caption;
  captionHint_.Update(*this, caption_, false);
  Invalidate();
}

void TDDUICheckBox::UncheckRadioSiblings() {
  if (!Parent())
    return;
  for (TDduiControl *sibling : Parent()->Children()) {
    auto *item = dynamic_cast<TDDUICheckBox *>(sibling);
    // Only radio items under the same parent with an equal RadioGroup are unchecked.
    if (item && item != this && item->radioItem_ && item->RadioGroup == RadioGroup)
      item->SetChecked(false);
  }
}

//  state     unchecked  checked
//  disabled  6          7        (when the strip has them)
//  pressed   4          5
//  hovered   2          3
//  normal    0          1
int TDDUICheckBox::CurrentFrame() const {
  const int checked = checked_ ? 1 : 0;
  // Without disabled frames, a disabled box falls through to the pressed, hovered or normal frame.
  if (!EnabledOnTop() && face_.Has(6 + checked))
    return 6 + checked;
  // For example, pressed and checked gives 4 + 1 = 5.
  if (Pressed())
    return 4 + checked;
  return Hovered() ? 2 + checked : checked;
}

void TDDUICheckBox::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  const int frame = CurrentFrame();
  const TPngImage &box = face_.Frame(frame);
  const TSize boxSize = LogicalSize(box);
  DrawPngAt(box, surface,
            TRect::fromSize(r.left, r.top + (Height() - boxSize.height) / 2, boxSize.width,
                            boxSize.height));
  TDduiFont font = Font;
  // The colour follows the frame's band: 6-7 disabled, 4-5 down, 2-3 over, 0-1 normal. A disabled
  // box without frames 6-7 takes the colour of the band it shows.
  font.color = frame >= 6   ? FontColorDisable
               : frame >= 4 ? FontColorDown
               : frame >= 2 ? FontColorOver
                            : FontColorNormal;
  truncated_ = false;
  if (!caption_.empty()) {
    const TSize text = MeasureSurfaceText(font, caption_, tfSingleLine | tfNoPrefix);
    // The caption starts 2 pixels past the box plus TextOffset, measured from the control's left
    // edge.
    const int left = boxSize.width + TextOffset + 2;
    int right = left + text.width;
    // A caption past the right margin is clipped with an ellipsis and marked as cut for the hint.
    if (right > Width() - 2) {
      right = Width() - 2;
      truncated_ = true;
    }
    const int top = (Height() - text.height) / 2;
    DrawSurfaceText(surface, font,
                    {r.left + left, r.top + top, r.left + right, r.top + top + text.height},
                    tfLeft | tfSingleLine | tfEndEllipsis | tfNoPrefix, caption_);
    // Around the caption, kept inside the control: nothing is drawn outside its rectangle.
    if (Focused())
      DrawFocusRing(surface, TRect{r.left + left - 4, r.top + top - 4, r.left + right + 4,
                                   r.top + top + text.height + 4}
                                 .intersected(r));
  } else if (Focused()) {
    // With no caption, the ring outlines the whole control.
    DrawFocusRing(surface, r);
  }
  // Runs on every draw, so the hint follows whether the caption fits.
  captionHint_.Update(*this, caption_, truncated_);
  if (OnAfterDraw)
    OnAfterDraw(this, surface, r);
}

bool TDDUICheckBox::MayChange() {
  // A press is allowed unless the handler sets doChange to false.
  bool doChange = true;
  if (OnDduiRadioChange)
    OnDduiRadioChange(this, doChange);
  return doChange;
}

void TDDUICheckBox::Toggle() {
  if (!(radioItem_ && checked_)) // a checked radio item stays checked
    SetChecked(!checked_);
}

void TDDUICheckBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Other mouse buttons go straight to the base without asking OnDduiRadioChange.
  if (button != TMouseButton::Left) {
    TDduiGraphicControl::MouseDown(button, shift, x, y);
    return;
  }
  if (!MayChange())
    return; // ignored completely: not even pressed
  // Read before the base handles the press, which may change Pressed. A press while disabled, off
  // the control or already pressed does not toggle.
  const bool acts = EnabledOnTop() && Hovered() && !Pressed();
  TDduiGraphicControl::MouseDown(button, shift, x, y);
  if (acts)
    Toggle();
}

TDDUICheckBox *TDDUICheckBox::NeighbourRadio(int direction) const {
  if (!TopLayer())
    return nullptr;
  std::vector<TDDUICheckBox *> group;
  // The group is collected in the top layer's focus order, limited to the same parent and
  // RadioGroup.
  for (TDduiControl *c : TopLayer()->FocusChain()) {
    auto *item = dynamic_cast<TDDUICheckBox *>(c);
    if (item && item->radioItem_ && item->RadioGroup == RadioGroup && item->Parent() == Parent())
      group.push_back(item);
  }
  const auto it = std::find(group.begin(), group.end(), this);
  if (it == group.end() || group.size() < 2)
    return nullptr;
  const std::size_t i = std::size_t(it - group.begin());
  // Wraps around: with 3 items and i = 0, direction -1 gives (0 + 3 - 1) % 3 = 2, the last item.
  return group[(i + group.size() + direction) % group.size()];
}

bool TDDUICheckBox::KeyDown(int key, TShiftState) {
  if (key == keySpace) {
    // Space respects MayChange, but Onclick fires even when the change is refused.
    if (MayChange())
      Toggle();
    if (Onclick)
      Onclick(this);
    return true;
  }
  const bool back = key == keyUp || key == keyLeft, forward = key == keyDown || key == keyRight;
  if (radioItem_ && (back || forward)) {
    if (TDDUICheckBox *next = NeighbourRadio(back ? -1 : 1)) {
      TopLayer()->SetFocusedControl(next);
      // Checking the neighbour unchecks this item through SetChecked. The key is reported handled
      // even when there is no neighbour.
      if (next->MayChange())
        next->Toggle();
    }
    return true;
  }
  return false;
}

void TDDUICheckBox::FocusChanged(bool) {
  Invalidate();
}

} // namespace tarvo::ddui
