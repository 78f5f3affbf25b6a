#include "DDUIComboList.h"
#include "DDUICombobox.h"
#include "DDUIScrollBar.h"

#include <algorithm>

namespace tarvo::ddui {

namespace {

constexpr TColor kHighlight = 0xC0742F; // the frame's accent blue
constexpr unsigned kRowFormat = platform::tfLeft | platform::tfVCenter | platform::tfSingleLine |
                                platform::tfEndEllipsis | platform::tfNoPrefix;

} // namespace

TDDUIComboRows::TDDUIComboRows(TDduiControl *parent, TDDUICombobox &combo)
    : TDduiParentControl(parent), combo_(combo) {
  RepaintOnStateChange = false;
}

bool TDDUIComboRows::BarShowing() const {
  return bar_ && bar_->Visible();
}

void TDDUIComboRows::UpdateBar() {
  const int count = int(combo_.ShownItems().size());
  const bool needed = count > combo_.ShowitemCount && !combo_.VerScrollRes.ImgSlider.Empty();
  if (needed && !bar_) {
    bar_ = new TDDUIScrollBar(this);
    bar_->SetScrollRes(combo_.VerScrollRes);
    bar_->OnScroll = [this](TDDUIScrollBar *, int &pos) {
      combo_.ScrollList(pos - combo_.FirstShown());
    };
  }
  if (!bar_)
    return;
  bar_->SetVisible(needed);
  if (!needed)
    return;
  const int band = combo_.AlphaWidth;
  bar_->SetBounds(Width() - bar_->Width() - band - 1, band + 1, bar_->Width(),
                  Height() - 2 * band - 2);
  bar_->SetRange(0, count - 1, combo_.ShowitemCount);
  SyncBar();
}

void TDDUIComboRows::SyncBar() {
  if (BarShowing())
    bar_->SetPosition(combo_.FirstShown());
}

TRect TDDUIComboRows::RowRect(int row) const {
  const int inset = combo_.AlphaWidth + 2;
  const int right =
      Width() - combo_.AlphaWidth - (BarShowing() ? bar_->Width() + combo_.AlphaWidth + 1 : 2);
  const int top = inset + row * (combo_.RowHeight() + 2);
  return {inset, top, right, top + combo_.RowHeight()};
}

TDDUICboxItem *TDDUIComboRows::ItemAt(int x, int y) const {
  const std::vector<TDDUICboxItem *> shown = combo_.ShownItems();
  for (int row = 0; row < combo_.ShowitemCount; ++row) {
    const std::size_t i = std::size_t(combo_.FirstShown() + row);
    if (i >= shown.size())
      break;
    if (RowRect(row).contains({x, y}))
      return shown[i]->Enabled ? shown[i] : nullptr;
  }
  return nullptr;
}

//  entry                  row background        caption colour
//  disabled               (as below)            FontItemColorDisable
//  pressed or current     selected frame        FontItemColorDown
//  hovered (highlight)    normal frame          FontItemColorOver
//  other                  none                  FontItemColorNormal
void TDDUIComboRows::DrawRow(TDduiSurface &surface, TDDUICboxItem *item, const TRect &row) {
  const TPoint origin = ToTopLayer({0, 0});
  const TRect r = row.translated(origin.x, origin.y);
  item->RowRect = row;
  const bool selected = item == pressedItem_ || item == combo_.CurrentItem();
  const bool hot = item == combo_.HotItem();
  const std::vector<TPngImage> &frames = combo_.ItemFrames();
  // Without pictures a row is marked with the accent colour.
  const TPngImage fallback =
      frames.empty() && (hot || selected) ? SolidPng(1, 1, kHighlight) : TPngImage();
  const TPngImage &back = frames.empty()                  ? fallback
                          : selected && frames.size() > 1 ? frames[1]
                          : (hot || selected)             ? frames[0]
                                                          : fallback;
  if (!back.Empty())
    DrawPngStretched(back, surface, r);
  if (item->OnDraw) {
    item->OnDraw(surface, item);
    return;
  }
  int x = r.left + combo_.BtnOffSet + 4;
  if (combo_.Imagelist && item->ImageIndex >= 0) {
    const TDDUIImageList &list = *combo_.Imagelist;
    list.Draw(surface, x, r.top + (r.height() - list.ImgHeight) / 2, item->ImageIndex,
              item->Enabled);
    x += list.ImgWidth + 4;
  }
  TDduiFont font = combo_.Font;
  font.color = !item->Enabled ? combo_.FontItemColorDisable
               : selected     ? combo_.FontItemColorDown
               : hot          ? combo_.FontItemColorOver
                              : combo_.FontItemColorNormal;
  DrawSurfaceText(surface, font, {x, r.top, r.right - 2, r.bottom}, kRowFormat, item->Caption);
}

void TDDUIComboRows::DrawTo(TDduiSurface &surface) {
  const std::vector<TDDUICboxItem *> shown = combo_.ShownItems();
  for (int row = 0; row < combo_.ShowitemCount; ++row) {
    const std::size_t i = std::size_t(combo_.FirstShown() + row);
    if (i >= shown.size())
      break;
    DrawRow(surface, shown[i], RowRect(row));
  }
}

void TDDUIComboRows::MouseMove(TShiftState shift, int x, int y) {
  TDduiParentControl::MouseMove(shift, x, y);
  if (TDDUICboxItem *item = ItemAt(x, y); item != combo_.HotItem() && (item || !pressedItem_))
    combo_.SetHotItem(item);
}

void TDDUIComboRows::MouseLeave() {
  TDduiParentControl::MouseLeave();
  combo_.SetHotItem(nullptr);
}

void TDDUIComboRows::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDduiParentControl::MouseDown(button, shift, x, y);
  if (button == TMouseButton::Left)
    pressedItem_ = ItemAt(x, y);
}

void TDDUIComboRows::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDduiParentControl::MouseUp(button, shift, x, y);
  if (button != TMouseButton::Left)
    return;
  TDDUICboxItem *pressed = std::exchange(pressedItem_, nullptr);
  TDDUICboxItem *released = ItemAt(x, y);
  if (pressed && released)
    combo_.ChooseItem(released);
  else
    Invalidate();
}

bool TDDUIComboRows::MouseWheel(int delta, TShiftState, int, int) {
  combo_.ScrollList(delta > 0 ? -1 : 1);
  return true;
}

TDDUIListForm::TDDUIListForm(TDDUICombobox &combo) : combo_(combo) {
  CanMove = false;
  CutPoint = TCutPoint::TcNone;
  SetFormBtns(0);
  rows_ = new TDDUIComboRows(this, combo);
}

void TDDUIListForm::Prepare(int width, int height) {
  Color = combo_.Color;
  FormSplit = combo_.Formsplit;
  if (!skinTaken_) {
    skinTaken_ = true;
    SetImgForm(combo_.ImgForm);
    SetUseSkin(!combo_.ImgForm.Empty());
  }
  SetBounds(Left(), Top(), width, height);
  rows_->SetBounds(0, 0, width, height);
  rows_->UpdateBar();
}

} // namespace tarvo::ddui
