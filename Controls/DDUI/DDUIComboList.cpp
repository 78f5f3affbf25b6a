#include "DDUIComboList.h"
#include "DDUICombobox.h"

#include <algorithm>

namespace tarvo::ddui {

namespace {

constexpr int kScrollMarkWidth = 4;
constexpr TColor kHighlight = 0xC0742F; // the frame's accent blue
constexpr unsigned kRowFormat = platform::tfLeft | platform::tfVCenter | platform::tfSingleLine |
                                platform::tfEndEllipsis | platform::tfNoPrefix;

} // namespace

TDDUIComboRows::TDDUIComboRows(TDduiControl *parent, TDDUICombobox &combo)
    : TDduiParentControl(parent), combo_(combo) {
  RepaintOnStateChange = false;
}

bool TDDUIComboRows::HasScrollMark() const {
  return int(combo_.ShownItems().size()) > combo_.ShowitemCount;
}

TRect TDDUIComboRows::RowRect(int row) const {
  const int inset = combo_.AlphaWidth + 2;
  const int right = Width() - combo_.AlphaWidth - 2 - (HasScrollMark() ? kScrollMarkWidth + 1 : 0);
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
  if (!HasScrollMark())
    return;
  // Where the shown rows lie in the whole list.
  const TPoint origin = ToTopLayer({0, 0});
  const TRect track{RowRect(0).right + 1, RowRect(0).top, RowRect(0).right + 1 + kScrollMarkWidth,
                    RowRect(combo_.ShowitemCount - 1).bottom};
  const int total = int(shown.size());
  const int top = track.top + track.height() * combo_.FirstShown() / total;
  const int bottom =
      track.top + track.height() * (combo_.FirstShown() + combo_.ShowitemCount) / total;
  DrawPngStretched(SolidPng(1, 1, 0xCCB39F), surface, track.translated(origin.x, origin.y));
  DrawPngStretched(SolidPng(1, 1, kHighlight), surface,
                   TRect{track.left, top, track.right, bottom}.translated(origin.x, origin.y));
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
}

} // namespace tarvo::ddui
