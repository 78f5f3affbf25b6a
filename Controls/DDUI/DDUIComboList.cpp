/*
 * Draws and drives the rows of a combo box's drop-down list, and hosts them in a popup form.
 * TDDUIListForm creates one TDDUIComboRows that covers it. Prepare copies the combo's colour and
 * split, takes its skin once, sizes the form and the rows, and then lays out the scroll bar. The
 * rows keep no entries of their own: drawing and hit tests ask the combo for its shown entries,
 * first shown index, row height and frames. Pointer input sets hover and press marks here and
 * hands choices, check toggles and scrolling back to the combo.
 */
#include "DDUIComboList.h"
#include "DDUICombobox.h"
#include "DDUIScrollBar.h"
#include "DDUISkin.h"

#include <algorithm>
#include <utility>

namespace tarvo::ddui {

namespace {

constexpr TColor kHighlight = 0xC0742F; // the frame's accent blue
// One line per row, centred vertically and cut with an ellipsis; these are the same flags the
// combo box uses for its own caption.
constexpr unsigned kRowFormat = platform::tfLeft | platform::tfVCenter | platform::tfSingleLine |
                                platform::tfEndEllipsis | platform::tfNoPrefix;

} // namespace

TDDUIComboRows::TDDUIComboRows(TDduiControl *parent, TDDUICombobox &combo)
    : TDduiParentControl(parent), combo_(combo) {
  // Repaints are requested explicitly where marks change, as in SetHotCheck and the combo's
  // SetHotItem.
  RepaintOnStateChange = false;
}

bool TDDUIComboRows::BarShowing() const {
  return bar_ && bar_->Visible();
}

void TDDUIComboRows::UpdateBar() {
  // The bar is needed only when more entries are shown than fit in ShowitemCount rows and the
  // combo has a slider picture; for example, 12 shown entries with ShowitemCount 8 need it, while
  // 8 entries do not.
  const int count = int(combo_.ShownItems().size());
  const bool needed = count > combo_.ShowitemCount && !combo_.VerScrollRes.ImgSlider.Empty();
  // The bar is created once, on first need, and later calls only show, hide or re-place it. Its
  // position is turned into a relative ScrollList step, so the combo clamps the result.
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
  // The bar sits inside the alpha band on the right; with AlphaWidth 3 and a list 300 high, it
  // spans y 4 to 296 and ends 4 pixels from the right edge.
  const int band = combo_.AlphaWidth;
  bar_->SetBounds(Width() - bar_->Width() - band - 1, band + 1, bar_->Width(),
                  Height() - 2 * band - 2);
  // The range is 0..count-1 with a page of ShowitemCount rows.
  bar_->SetRange(0, count - 1, combo_.ShowitemCount);
  SyncBar();
}

void TDDUIComboRows::SyncBar() {
  if (BarShowing())
    bar_->SetPosition(combo_.FirstShown());
}

void TDDUIComboRows::ForgetMarks() {
  pressedItem_ = hotCheck_ = pressedCheck_ = nullptr;
}

TRect TDDUIComboRows::RowRect(int row) const {
  // Rows start 2 pixels inside the alpha band and are stacked with a 2-pixel gap; with AlphaWidth
  // 3 and RowHeight 20, row 2 spans y 49 to 69. The right edge leaves room for the bar and its
  // band while the bar shows.
  const int inset = combo_.AlphaWidth + 2;
  const int right =
      Width() - combo_.AlphaWidth - (BarShowing() ? bar_->Width() + combo_.AlphaWidth + 1 : 2);
  const int top = inset + row * (combo_.RowHeight() + 2);
  return {inset, top, right, top + combo_.RowHeight()};
}

TDDUICboxItem *TDDUIComboRows::ItemAt(int x, int y) const {
  const std::vector<TDDUICboxItem *> shown = combo_.ShownItems();
  for (int row = 0; row < combo_.ShowitemCount; ++row) {
    // Row numbers count from the first shown entry, and the loop stops at the last shown entry, so
    // a short list leaves empty rows below.
    const std::size_t i = std::size_t(combo_.FirstShown() + row);
    if (i >= shown.size())
      break;
    if (RowRect(row).contains({x, y}))
      return shown[i]->Enabled ? shown[i] : nullptr;
  }
  return nullptr;
}

TRect TDDUIComboRows::CheckBoxRect(const TRect &row) const {
  if (!combo_.ShowsCheckBoxes())
    return {};
  // The size of the first check frame sets the box, which is centred vertically and placed 4
  // pixels right of BtnOffSet.
  const TSize size = LogicalSize(combo_.CheckFrames()[0]);
  return TRect::fromSize(row.left + combo_.BtnOffSet + 4,
                         row.top + (row.height() - size.height) / 2, size.width, size.height);
}

TDDUICboxItem *TDDUIComboRows::CheckAt(int x, int y) const {
  const std::vector<TDDUICboxItem *> shown = combo_.ShownItems();
  for (int row = 0; row < combo_.ShowitemCount; ++row) {
    const std::size_t i = std::size_t(combo_.FirstShown() + row);
    if (i >= shown.size())
      break;
    if (shown[i]->Enabled && CheckBoxRect(RowRect(row)).contains({x, y}))
      return shown[i];
  }
  return nullptr;
}

// Frames: unchecked, checked, unchecked hovered, checked hovered. Returns where the glyph goes.
int TDDUIComboRows::DrawCheckBox(TDduiSurface &surface, TDDUICboxItem *item, const TRect &row,
                                 TPoint origin) {
  const TRect box = CheckBoxRect(row);
  // The item keeps its check rect in row coordinates, without the top-layer origin.
  item->CheckRect = box;
  const bool hot = item == hotCheck_ || item == pressedCheck_;
  const TPngImage &frame =
      combo_.CheckFrames()[std::size_t((item->Checked ? 1 : 0) + (hot ? 2 : 0))];
  DrawPngAt(frame, surface, box.translated(origin.x, origin.y));
  // The result is the surface x where the image or caption starts, 2 pixels past the box.
  return box.right + 2 + origin.x;
}

//  entry                  row background        caption colour
//  disabled               (as below)            FontItemColorDisable
//  pressed or current     selected frame        FontItemColorDown
//  hovered (highlight)    normal frame          FontItemColorOver
//  other                  none                  FontItemColorNormal
void TDDUIComboRows::DrawRow(TDduiSurface &surface, TDDUICboxItem *item, const TRect &row) {
  // Rows draw on the top layer's surface, so the row is moved by this control's offset there;
  // item->RowRect keeps the unmoved rect.
  const TPoint origin = ToTopLayer({0, 0});
  const TRect r = row.translated(origin.x, origin.y);
  item->RowRect = row;
  const bool selected = item == pressedItem_ || item == combo_.CurrentItem();
  const bool hot = item == combo_.HotItem();
  const std::vector<TPngImage> &frames = combo_.ItemFrames();
  // Without pictures a row is marked with the accent colour.
  const TPngImage fallback =
      frames.empty() && (hot || selected) ? SolidPng(1, 1, kHighlight) : TPngImage();
  // With two or more frames, a selected row takes the second and a hot one the first. With one
  // frame both use it. Unmarked rows get the fallback, which is empty whenever frames exist.
  const TPngImage &back = frames.empty()                  ? fallback
                          : selected && frames.size() > 1 ? frames[1]
                          : (hot || selected)             ? frames[0]
                                                          : fallback;
  if (!back.Empty())
    DrawPngStretched(back, surface, r);
  // An OnDraw handler replaces the check box, image and caption. The background is already drawn,
  // and the handler can read item->RowRect, which was set above.
  if (item->OnDraw) {
    item->OnDraw(surface, item);
    return;
  }
  // Content flows left to right: the check box, then the image list picture, then the caption,
  // with each step advancing x.
  int x = r.left + combo_.BtnOffSet + 4;
  if (combo_.ShowsCheckBoxes())
    x = DrawCheckBox(surface, item, row, origin);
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
  // The caption stops 2 pixels before the row's right edge.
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

void TDDUIComboRows::SetHotCheck(TDDUICboxItem *item) {
  if (item == hotCheck_)
    return;
  hotCheck_ = item;
  Invalidate();
}

void TDDUIComboRows::MouseMove(TShiftState shift, int x, int y) {
  TDduiParentControl::MouseMove(shift, x, y);
  // The hot entry changes when the pointer is over an enabled entry, or when it leaves the entries
  // while nothing is pressed; during a press, moving off the rows keeps the last hot entry.
  if (TDDUICboxItem *item = ItemAt(x, y); item != combo_.HotItem() && (item || !pressedItem_))
    combo_.SetHotItem(item);
  SetHotCheck(CheckAt(x, y));
}

void TDDUIComboRows::MouseLeave() {
  TDduiParentControl::MouseLeave();
  hotCheck_ = nullptr;
  combo_.SetHotItem(nullptr);
}

// A press on a check box toggles it on release; elsewhere on a row it chooses the entry.
void TDDUIComboRows::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDduiParentControl::MouseDown(button, shift, x, y);
  if (button != TMouseButton::Left)
    return;
  // A press on a check box clears the row press, so one release either toggles or chooses, never
  // both.
  pressedCheck_ = CheckAt(x, y);
  pressedItem_ = pressedCheck_ ? nullptr : ItemAt(x, y);
}

void TDDUIComboRows::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDduiParentControl::MouseUp(button, shift, x, y);
  if (button != TMouseButton::Left)
    return;
  if (TDDUICboxItem *check = std::exchange(pressedCheck_, nullptr)) {
    // The toggle happens only on release over the same box; otherwise a repaint drops the pressed
    // look.
    if (CheckAt(x, y) == check)
      combo_.ToggleCheck(check);
    else
      Invalidate();
    return;
  }
  TDDUICboxItem *pressed = std::exchange(pressedItem_, nullptr);
  TDDUICboxItem *released = ItemAt(x, y);
  // Choosing needs a press on an enabled entry and a release over one, which may be a different
  // entry: the entry under the release is chosen.
  if (pressed && released)
    combo_.ChooseItem(released);
  else
    Invalidate();
}

bool TDDUIComboRows::MouseWheel(int delta, TShiftState, int, int) {
  // Each wheel event scrolls one row whatever its size, upward for a positive delta, and is always
  // reported as handled.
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
  // The skin is taken only on the first Prepare, so later changes to the combo's ImgForm do not
  // reach an existing list.
  if (!skinTaken_) {
    skinTaken_ = true;
    SetImgForm(combo_.ImgForm);
    SetUseSkin(!combo_.ImgForm.Empty());
  }
  SetBounds(Left(), Top(), width, height);
  rows_->SetBounds(0, 0, width, height);
  // UpdateBar must follow the rows' SetBounds, because it places the bar from the rows' width and
  // height.
  rows_->UpdateBar();
}

} // namespace tarvo::ddui
