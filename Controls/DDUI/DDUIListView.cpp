#include "DDUIListView.h"
#include "DDUIButtonFace.h"
#include "DDUIForm.h"
#include "DDUIImage.h"
#include "DDUIListEditor.h"
#include "DDUIPopupMenu.h"
#include "DDUIScrollBar.h"
#include "DDUIShortCut.h"
#include "DDUISkin.h"
#include "platform/PixelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace tarvo::ddui {

namespace {

constexpr unsigned kCaptionFormat = platform::tfLeft | platform::tfVCenter |
                                    platform::tfSingleLine | platform::tfEndEllipsis |
                                    platform::tfNoPrefix;
constexpr unsigned kTileCaptionFormat = (kCaptionFormat & ~platform::tfLeft) | platform::tfCenter;

const TRect kNoRect{-1, -1, -1, -1};

} // namespace

TDDUIListView::TDDUIListView(TDduiControl *parent) : TDduiParentControl(parent) {
  TabStop = true;
  vBar_ = new TDDUIScrollBar(this);
  vBar_->Hosted = true;
  vBar_->SuppressDrawing = true; // the list draws it into its own buffer
  vBar_->SetVisible(false);
  vBar_->OnScroll = [this](TDDUIScrollBar *, int &pos) { SetOffset(-pos); };
  vBar_->OnNeedRepaint = [this](TDduiControl *) {
    if (!barSync_)
      Invalidate();
  };
  SetBounds(0, 0, 200, 150);
}

TDDUIListView::~TDDUIListView() {
  updating_ = 1; // nothing to repaint while going
  if (editor_)
    editor_->OnClose = nullptr;
  editing_ = nullptr;
  Clear();
}

void TDDUIListView::Prepare() {
  itemFrames_ = CutStateFrames(Imgitem, ItemStateCount, false);
  header_.Prepare();
  checks_.Prepare(ImgCheck, CheckStateCount);
  ForgetRowPictures();
  barSync_ = true;
  vBar_->SetScrollRes(VerScrollRes);
  barSync_ = false;
  hScroll_.SetSkin(HorScrollRes);
  ContentChanged();
}

// --- items -----------------------------------------------------------------------------------

void TDDUIListView::AddItem(TDDUILvItem *item) {
  // An item belongs to one list for life: taking it twice would free it twice. Asking the item
  // instead of searching the rows keeps adding many rows linear.
  if (!item || item->owner_)
    return;
  item->owner_ = this;
  items_.emplace_back(item);
  ContentChanged();
}

void TDDUIListView::AddColumn(TDDUILvHeadItem *column) {
  header_.Add(column);
  ColumnsChanged();
}

void TDDUIListView::MoveColumn(int column, int position) {
  if (header_.Move(column, position))
    ColumnsChanged();
}

// The columns' widths or order changed: the horizontal bar follows and every row is drawn again.
void TDDUIListView::ColumnsChanged() {
  ContentChanged();
}

void TDDUIListView::Forget(TDDUILvItem *item) {
  for (TDDUILvItem **slot :
       {&current_, &hovered_, &pressed_, &anchor_, &checks_.Hovered, &checks_.Pressed})
    if (*slot == item)
      *slot = nullptr;
  if (item == editing_)
    editor_->Close(false);
  if (item->selected_)
    drag_.End(); // it was part of the picture
}

void TDDUIListView::DeleteItem(TDDUILvItem *item) {
  const int index = IndexOf(item);
  if (index < 0)
    return;
  const bool wasChosen = item->selected_ || item == current_;
  Forget(item);
  if (OnItemDataDelete)
    OnItemDataDelete(this, item);
  items_.erase(items_.begin() + index);
  // The selection moves to the row that took the deleted one's place (or the new last row),
  // unless other rows are still selected.
  if (wasChosen && !items_.empty() && SelectedCount() == 0) {
    TDDUILvItem *next = items_[std::min<std::size_t>(index, items_.size() - 1)].get();
    current_ = anchor_ = next;
    next->selected_ = true;
    if (OnItemSelectChange)
      OnItemSelectChange(this, next);
  }
  ContentChanged();
}

void TDDUIListView::Clear() {
  if (editing_)
    editor_->Close(false);
  drag_.End();
  band_.End();
  while (!items_.empty()) {
    TDDUILvItem *item = items_.back().get();
    if (OnItemDataDelete)
      OnItemDataDelete(this, item);
    items_.pop_back();
  }
  current_ = hovered_ = pressed_ = anchor_ = checks_.Hovered = checks_.Pressed = nullptr;
  vOffset_ = 0;
  hScroll_.Rewind();
  ContentChanged();
}

void TDDUIListView::ClearColumns() {
  header_.Clear();
  ColumnsChanged();
}

TDDUILvItem *TDDUIListView::Items(int index) const {
  return index >= 0 && index < Count() ? items_[index].get() : nullptr;
}

TDDUILvHeadItem *TDDUIListView::Columns(int index) const {
  return header_.Column(index);
}

int TDDUIListView::IndexOf(const TDDUILvItem *item) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i].get() == item)
      return i;
  return -1;
}

TDDUILvItem *TDDUIListView::Selected() const {
  if (current_)
    return current_;
  for (const auto &item : items_)
    if (item->selected_)
      return item.get();
  return nullptr;
}

int TDDUIListView::SelectedCount() const {
  return int(std::count_if(items_.begin(), items_.end(),
                           [](const auto &item) { return item->selected_; }));
}

void TDDUIListView::Select(TDDUILvItem *item, bool on) {
  if (!item || item->selected_ == on)
    return;
  item->selected_ = on;
  if (OnItemSelectChange)
    OnItemSelectChange(this, item);
  RedrawItem(item, true);
}

void TDDUIListView::ClearSelection(TDDUILvItem *except) {
  for (const auto &item : items_)
    if (item.get() != except)
      Select(item.get(), false);
}

TDDUILvItem *TDDUIListView::ItemAt(int x, int y) const {
  const TRect header = HeaderRect();
  if (firstDrawn_ < 0 || header.contains({x, y}) || !ClientRect().contains({x, y}))
    return nullptr;
  for (int i = firstDrawn_; i <= lastLaidOut_ && i < Count(); ++i) {
    TDDUILvItem *item = items_[i].get();
    if (item->ItemRect.top >= Height())
      break;
    if (item->Visible && item->Enabled && item->ItemRect.contains({x, y}))
      return item;
  }
  return nullptr;
}

void TDDUIListView::BeginUpdate() {
  ++updating_;
}

void TDDUIListView::EndUpdate() {
  if (updating_ > 0 && --updating_ == 0)
    ContentChanged();
}

void TDDUIListView::ItemChanged(TDDUILvItem *item) {
  RedrawItem(item, true);
}

// --- scrolling -------------------------------------------------------------------------------

TRect TDDUIListView::HeaderRect() const {
  if (ViewStyle != TViewStyle::TvsReport)
    return {};
  const int b = BorderColor != clNone ? 1 : 0, t = Transparent ? 1 : 0;
  return {b + t, b, Width() - b - t, b + HeaderHeight};
}

// The rows' part of the list. The horizontal bar is not taken off: the content height counts it.
int TDDUIListView::ViewportHeight() const {
  int h = Height() - (BorderColor != clNone ? 1 : 0);
  if (ViewStyle == TViewStyle::TvsReport)
    h -= HeaderHeight;
  return std::max(0, h);
}

bool TDDUIListView::VerticalBarShowing() const {
  return vBar_->Visible();
}

void TDDUIListView::ContentChanged() {
  layoutFresh_ = false;
  if (updating_)
    return;
  int height = top_, shown = 0;
  for (const auto &item : items_)
    if (item->Visible)
      height += Itemheight + MarginItem, ++shown;
  contentHeight_ =
      ViewStyle == TViewStyle::TvsIcon ? top_ + IconLayout().ContentHeight(shown) : height;
  UpdateScrollBars();
  Invalidate();
}

// Each bar takes room the other one's need depends on; two rounds settle both. The vertical
// bar's rules hold for the horizontal one across: shown when the columns are wider than the
// rows' part, its offset kept in range, back to 0 when hidden.
void TDDUIListView::UpdateScrollBars() {
  const int viewport = ViewportHeight();
  const int b = BorderColor != clNone ? 1 : 0;
  const TRect header = HeaderRect();
  const int columnsWidth = header.isEmpty() ? 0 : header_.ContentWidth();
  const int hHeight = hScroll_.BarHeight();
  bool vertical = false, horizontal = false;
  for (int round = 0; round < 2; ++round) {
    vertical = contentHeight_ + (horizontal ? hHeight : 0) > viewport;
    horizontal =
        !header.isEmpty() && columnsWidth > header.width() - (vertical ? vBar_->Width() : 0);
  }
  const int viewWidth = header.width() - (vertical ? vBar_->Width() : 0);
  hScroll_.Fit(
      horizontal,
      {b, Height() - b - hHeight, Width() - b - (vertical ? vBar_->Width() : 0), Height() - b},
      columnsWidth, viewWidth);
  contentHeight_ += hScroll_.ShownHeight();
  barSync_ = true;
  if (vertical) {
    const int top = ViewStyle == TViewStyle::TvsReport ? header.bottom : b;
    vBar_->SetBounds(Width() - b - vBar_->Width(), top, vBar_->Width(),
                     Height() - b - hScroll_.ShownHeight() - top);
    // Positions are the pixel rows that may start the viewport.
    vBar_->SetRange(0, contentHeight_ - 1, viewport);
    vBar_->SmallChange = RowStep();
    vOffset_ = std::max(vOffset_, -(contentHeight_ - viewport));
    vBar_->SetPosition(-vOffset_);
    vBar_->SetVisible(true);
  } else {
    vBar_->SetVisible(false);
    vOffset_ = 0;
  }
  barSync_ = false;
}

// A row's height, or at a fractional density the nearest smaller step that is whole device
// pixels: the window then scrolls by moving what it shows instead of drawing every row again.
int TDDUIListView::RowStep() const {
  const int row = Itemheight + MarginItem;
  const double scale = DeviceScale();
  for (int step = row; step > row / 2; --step)
    if (step * scale == std::round(step * scale))
      return step;
  return row;
}

void TDDUIListView::ScaleChanged() {
  ForgetRowPictures();
  vBar_->SmallChange = RowStep();
}

void TDDUIListView::SetOffset(int offset) {
  offset = std::clamp(offset, std::min(0, -(contentHeight_ - ViewportHeight())), 0);
  if (offset == vOffset_)
    return;
  if (editing_)
    editor_->Close(true); // the box would stay behind while the rows move
  const int delta = offset - vOffset_;
  const TRect thumbBefore = VerticalBarShowing() ? vBar_->Geometry().Slider : TRect{};
  vOffset_ = offset;
  barSync_ = true;
  vBar_->SetPosition(-offset);
  barSync_ = false;
  if (!ScrollBuffer(delta, thumbBefore))
    Invalidate();
}

// The rows' part of the list, inside the border, below the header, left of and above the bars.
TRect TDDUIListView::RowArea() const {
  const int b = BorderColor != clNone ? 1 : 0;
  const TRect header = HeaderRect();
  return {b, header.isEmpty() ? b : header.bottom,
          Width() - b - (VerticalBarShowing() ? vBar_->Width() : 0),
          Height() - b - hScroll_.ShownHeight()};
}

// Scrolling moves the rows already drawn and draws only those that come into view. False when
// the whole list must be drawn instead: nothing drawn yet, a background that does not move
// with the rows, a jump past the view, or a step that is not whole device pixels.
bool TDDUIListView::ScrollBuffer(int delta, const TRect &thumbBefore) {
  const TRect area = RowArea();
  const double step = delta * buffer_.Scale;
  if (!TopLayer() || updating_ || !ShowingOnTop() || !BufferFits() || Transparent ||
      band_.Active() || drag_.Active() || OnDrawBackGround || OnItemsDrawOffSet ||
      std::abs(delta) >= area.height() || step != std::round(step))
    return false;
  // The rows move where the window shows them; the buffer only receives what is drawn anew.
  const bool inWindow = MoveWindowRows(area, int(step));
  if (!inWindow) {
    if (bufferStale_)
      return false;
    platform::MoveRowsWithin(buffer_.Bits(), buffer_.Width(), buffer_.ToDevice(area), int(step));
  }
  LayoutRows(true);
  // The rows that touch the uncovered strip are drawn again whole, on a fresh background, and
  // only inside the rows' part: the header and the border stay as they are.
  const TRect uncovered = delta < 0 ? TRect{area.left, area.bottom + delta, area.right, area.bottom}
                                    : TRect{area.left, area.top, area.right, area.top + delta};
  TRect band = uncovered;
  std::vector<int> rows;
  for (int i = std::max(0, firstDrawn_); i <= lastLaidOut_ && i >= 0; ++i) {
    const TRect &r = items_[std::size_t(i)]->ItemRect;
    if (!items_[std::size_t(i)]->Visible || r.intersected(uncovered).isEmpty())
      continue;
    rows.push_back(i);
    band = {band.left, std::min(band.top, r.top), band.right, std::max(band.bottom, r.bottom)};
  }
  band = band.intersected(area);
  const TRect savedClip = buffer_.ClipRect;
  buffer_.ClipRect = buffer_.ToDevice(area);
  LayBackground(band);
  for (int i : rows)
    DrawRow(i, items_[std::size_t(i)].get());
  const TRect barChange = ThumbTravel(thumbBefore);
  if (!barChange.isEmpty()) {
    buffer_.ClipRect = buffer_.ToDevice(barChange);
    LayBackground(barChange);
    vBar_->PaintInto(buffer_);
  }
  buffer_.ClipRect = savedClip;
  const int b = BorderColor != clNone ? 1 : 0;
  const TRect moved{area.left, area.top, Width() - b, area.bottom};
  if (!inWindow) {
    CopyToSurface(moved, true);
    return true;
  }
  bufferStale_ = true;
  const TRect origin = ComputeRect();
  // Where the window moves its shown rows too, only the new rows and the bar are pushed.
  const bool shownMoved =
      TopLayer()->ScrollPushed(this, area.translated(origin.left, origin.top), int(step));
  CopyToSurface(band, shownMoved);
  CopyToSurface(barChange, shownMoved);
  if (!shownMoved)
    TopLayer()->PushRect(this, moved.translated(origin.left, origin.top));
  return true;
}

// The part of the vertical bar a scroll changes: across the bar, from where its thumb was to
// where it is.
TRect TDDUIListView::ThumbTravel(const TRect &thumbBefore) {
  if (!VerticalBarShowing())
    return {};
  const TRect bar = vBar_->BoundsRect();
  const TRect now = vBar_->Geometry().Slider;
  const int top = std::min(thumbBefore.top, now.top),
            bottom = std::max(thumbBefore.bottom, now.bottom);
  return TRect{bar.left, bar.top + top, bar.right, bar.top + bottom}.intersected(bar);
}

// Moves the rows' part of the list within the window's surface, when the surface holds the
// list's pixels alone (nothing painted over it at each push) on the same device grid as the
// buffer.
bool TDDUIListView::MoveWindowRows(const TRect &area, int step) {
  TDDUIForm *top = TopLayer();
  if (top->OnTopLayerControlPaint || top->OnDduiFormPaint)
    return false;
  const TRect origin = ComputeRect();
  TDduiSurface &surface = top->Surface();
  const double x = origin.left * surface.Scale, y = origin.top * surface.Scale;
  const TRect device = surface.ToDevice(area.translated(origin.left, origin.top));
  if (surface.Scale != buffer_.Scale || x != std::round(x) || y != std::round(y) ||
      surface.ClippedRect().intersected(device) != device)
    return false;
  platform::MoveRowsWithin(surface.Bits(), surface.Width(), device, step);
  return true;
}

void TDDUIListView::MakeVisible(TDDUILvItem *item) {
  int top = top_, before = 0;
  for (const auto &each : items_) {
    if (each.get() == item)
      break;
    if (each->Visible)
      top += Itemheight + MarginItem, ++before;
  }
  if (ViewStyle == TViewStyle::TvsIcon)
    top = top_ + MarginItem + IconLayout().RowOffset(before);
  const int viewport = ViewportHeight() - hScroll_.ShownHeight();
  if (top < -vOffset_)
    SetOffset(-top);
  else if (top + Itemheight > -vOffset_ + viewport)
    SetOffset(-(top + Itemheight - viewport));
}

void TDDUIListView::Resized() {
  header_.AbsorbWidthChange(Width());
  ForgetRowPictures();
  ContentChanged();
}

// --- layout ----------------------------------------------------------------------------------

void TDDUIListView::LayoutColumns() {
  header_.Layout(hScroll_.Offset());
}

int TDDUIListView::RowTop() const {
  const TRect header = HeaderRect();
  return vOffset_ + top_ + (header.isEmpty() ? 0 : header.bottom);
}

void TDDUIListView::LayoutRows(bool fromFirstDrawn) {
  left_ = 2;
  top_ = 0;
  if (OnItemsDrawOffSet)
    OnItemsDrawOffSet(this, left_, top_);
  if (ViewStyle == TViewStyle::TvsIcon) {
    LayoutTiles();
    return;
  }
  const int right = Width() - left_ - (VerticalBarShowing() ? vBar_->Width() : 0);
  const int floor = HeaderRect().isEmpty() ? 0 : HeaderRect().bottom;
  const int step = Itemheight + MarginItem;
  int first = 0, y = RowTop();
  if (fromFirstDrawn && layoutFresh_ && firstDrawn_ >= 0 && firstDrawn_ < Count()) {
    // Rows before the first one laid out keep their old rectangles; nothing reads them.
    first = firstDrawn_;
    y += firstDrawnTop_;
    for (int i = first - 1; i >= 0 && y > floor; --i)
      if (items_[i]->Visible)
        first = i, y -= step;
  }
  firstDrawn_ = lastLaidOut_ = -1;
  for (int i = first; i < Count(); ++i) {
    TDDUILvItem *item = items_[i].get();
    if (!item->Visible) {
      item->ItemRect = item->TextRect = kNoRect;
      continue;
    }
    if (y >= Height())
      break; // rows below the list are neither laid out nor drawn
    item->ItemRect = {hScroll_.Offset() + left_, y, right, y + Itemheight};
    lastLaidOut_ = i;
    if (firstDrawn_ < 0 && item->ItemRect.bottom > floor) {
      firstDrawn_ = i;
      firstDrawnTop_ = y - RowTop();
    }
    y += step;
  }
  layoutFresh_ = true;
}

TDduiIconLayout TDDUIListView::IconLayout() const {
  // The bar's width is kept free whether it shows or not, so that showing it moves no tile.
  return {left_,     vOffset_ + top_, Width() - left_ - vBar_->Width(),
          ItemWidth, Itemheight,      MarginItem};
}

void TDDUIListView::LayoutTiles() {
  const TDduiIconLayout tiles = IconLayout();
  firstDrawn_ = lastLaidOut_ = -1;
  int shown = 0;
  for (int i = 0; i < Count(); ++i) {
    TDDUILvItem *item = items_[i].get();
    if (!item->Visible) {
      item->ItemRect = item->TextRect = kNoRect;
      continue;
    }
    const TRect tile = tiles.Tile(shown++);
    if (tile.top >= Height())
      break;
    item->ItemRect = tile;
    lastLaidOut_ = i;
    if (firstDrawn_ < 0 && tile.bottom > 0)
      firstDrawn_ = i;
  }
  layoutFresh_ = true;
}

// --- drawing ---------------------------------------------------------------------------------

void TDDUIListView::LayBackground(const TRect &rect) {
  if (Transparent && HasSnapshot()) {
    const TRect device = buffer_.ToDevice(rect);
    Snapshot().DrawTo(buffer_, device.left, device.top, device, TSurfaceCombine::scOpaque);
  } else {
    FillSurfaceRect(buffer_, rect, OpaqueArgb(Color));
  }
  if (OnDrawBackGround)
    OnDrawBackGround(buffer_, rect);
}

void TDDUIListView::ForgetRowPictures() {
  for (auto &made : rowPictures_)
    made.clear();
}

const TDduiRowPicture &TDDUIListView::RowPicture(TPartState state, const TRect &row) {
  const TRect device = buffer_.ToDevice(row);
  std::vector<TDduiRowPicture> &made = rowPictures_[state];
  for (const TDduiRowPicture &picture : made)
    if (picture.Width() == device.width() && picture.Height() == device.height())
      return picture;
  // Rows of one list differ only by the rounding of their edges at fractional densities.
  if (made.size() >= 4)
    made.clear();
  const TPngImage &frame = itemFrames_.Frame[state];
  const TPngImage across = PrepareImage(frame, {itemsplit.Left, 0, itemsplit.Right, 0},
                                        {row.width(), LogicalSize(frame).height}, DeviceScale());
  return made.emplace_back(across, device.width(), device.height());
}

TColor TDDUIListView::CaptionColor(const TDDUILvItem *item) const {
  if (!item->Enabled)
    return FontColorDisable;
  if (item == pressed_)
    return FontColorDown;
  return item == hovered_ && HotTrack ? FontColorOver : FontColorNormal;
}

//  row state                                   frame
//  disabled                                    3 (disabled)
//  pressed (with HotTrack) or selected         2 (selected)
//  hovered (with HotTrack)                     1 (hovered)
//  otherwise                                   0 (normal)
void TDDUIListView::DrawRowFrame(TDDUILvItem *item) {
  if (itemFrames_.Empty())
    return;
  const TPartState state = !item->Enabled                                      ? psDisabled
                           : (item == pressed_ && HotTrack) || item->selected_ ? psPressed
                           : item == hovered_ && HotTrack                      ? psHovered
                                                                               : psNormal;
  const TRect device = buffer_.ToDevice(item->ItemRect);
  RowPicture(state, item->ItemRect).DrawAt(buffer_, device.left, device.top);
}

void TDDUIListView::DrawRow(int index, TDDUILvItem *item) {
  bool resetAlpha = false;
  if (OnBeforeItemDraw)
    OnBeforeItemDraw(buffer_, index, item, resetAlpha);
  bool defaultDraw = true;
  if (OnItemOwnerDraw)
    OnItemOwnerDraw(buffer_, index, item, defaultDraw);
  const TRect row = item->ItemRect;
  if (!defaultDraw) {
    resetAlpha = true;
  } else if (ViewStyle == TViewStyle::TvsIcon) {
    DrawRowFrame(item);
    DrawTileParts(item);
  } else {
    DrawRowFrame(item);
    const bool report = ViewStyle == TViewStyle::TvsReport && ColumnCount() > 0;
    // The caption's column may have been moved away from the left.
    const TRect first = report ? Columns(0)->HeadRect : TRect{};
    int x = first.isEmpty() ? row.left : std::max(row.left, first.left);
    item->CheckRect = kNoRect;
    if (ShowCheckBox && !checks_.Empty()) {
      DrawCheckBox(item, x + MarginCheckBox, row.top + (row.height() - checks_.Size().height) / 2);
      x = item->CheckRect.right;
    }
    if (Imagelist) {
      if (item->imageIndex_ >= 0)
        Imagelist->Draw(buffer_, x + MarginImageList,
                        row.top + (row.height() - Imagelist->ImgHeight) / 2, item->imageIndex_,
                        item->Enabled);
      x += MarginImageList + Imagelist->ImgWidth;
    }
    const int right = first.isEmpty() ? row.right - 2 : std::min(first.right, row.right - 2);
    item->TextRect = {x + MarginText, row.top, std::max(x + MarginText, right), row.bottom};
    TDduiFont font = Font;
    font.color = CaptionColor(item);
    DrawSurfaceText(buffer_, font, item->TextRect, kCaptionFormat, item->caption_);
    if (report)
      for (std::size_t i = 0; i < item->subItems_.size(); ++i) {
        TDDUILvSubitem &sub = item->subItems_[i];
        const TDDUILvHeadItem *column = Columns(int(i) + 1);
        sub.Rect = kNoRect;
        // Columns may be shown in another order: one starting beyond the row ends nothing.
        if (!column || column->HeadRect.isEmpty() || column->HeadRect.left >= row.right)
          continue;
        const TRect head = column->HeadRect;
        sub.Rect = {head.left, row.top, std::min(head.right, row.right), row.bottom};
        const TRect text{sub.Rect.left + MarginText, row.top, sub.Rect.right, row.bottom};
        sub.Truncated = text.isEmpty()
                            ? !sub.Caption.empty()
                            : DrawSurfaceText(buffer_, font, text, kCaptionFormat, sub.Caption);
      }
  }
  if (OnAfterItemDraw)
    OnAfterItemDraw(buffer_, index, item, resetAlpha);
  if (resetAlpha)
    SetRectAlpha(buffer_, row, 255);
  if (FocusMarkOnRow && Focused() && item == FocusItem())
    DrawFocusRing(buffer_, row);
}

void TDDUIListView::DrawTileParts(TDDUILvItem *item) {
  const TRect tile = item->ItemRect;
  item->CheckRect = kNoRect;
  if (ShowCheckBox && !checks_.Empty())
    DrawCheckBox(item, tile.left + MarginCheckBox, tile.top + MarginCheckBox);
  const TSize glyph = Imagelist ? TSize{Imagelist->ImgWidth, Imagelist->ImgHeight} : TSize{};
  const TRect glyphRect = TileGlyphRect(tile, glyph, MarginImageList);
  if (Imagelist && item->imageIndex_ >= 0)
    Imagelist->Draw(buffer_, glyphRect.left, glyphRect.top, item->imageIndex_, item->Enabled);
  item->TextRect = TileCaptionRect(tile, glyphRect, MarginText);
  TDduiFont font = Font;
  font.color = CaptionColor(item);
  DrawSurfaceText(buffer_, font, item->TextRect, kTileCaptionFormat, item->caption_);
}

void TDDUIListView::DrawCheckBox(TDDUILvItem *item, int left, int top) {
  item->CheckRect = checks_.BoxAt(left, top);
  checks_.Draw(buffer_, item->CheckRect, item->Checked, item == checks_.Hovered);
}

//  column state   frame
//  disabled       3
//  pressed        2
//  hovered        1
//  otherwise      0
void TDDUIListView::DrawHeader() {
  header_.Draw(buffer_);
}

void TDDUIListView::DrawBorder() {
  if (BorderColor == clNone)
    return;
  const std::uint32_t c = OpaqueArgb(BorderColor);
  const int W = Width(), H = Height();
  FillSurfaceRect(buffer_, {0, 0, W, 1}, c);
  FillSurfaceRect(buffer_, {0, H - 1, W, H}, c);
  FillSurfaceRect(buffer_, {0, 0, 1, H}, c);
  FillSurfaceRect(buffer_, {W - 1, 0, W, H}, c);
}

bool TDDUIListView::BufferFits() const {
  return buffer_.Scale == DeviceScale() && buffer_.Width() == buffer_.ToDevice(Width()) &&
         buffer_.Height() == buffer_.ToDevice(Height());
}

void TDDUIListView::PaintBuffer() {
  bufferStale_ = false;
  buffer_.Scale = DeviceScale();
  buffer_.SetSize(buffer_.ToDevice(Width()), buffer_.ToDevice(Height()));
  LayBackground(ClientRect());
  LayoutColumns();
  LayoutRows();
  if (firstDrawn_ >= 0) {
    TSurfaceClip clip(buffer_, AboveHorizontalBar());
    for (int i = firstDrawn_; i <= lastLaidOut_; ++i)
      if (items_[i]->Visible)
        DrawRow(i, items_[i].get());
  }
  DrawHeader();
  DrawBorder();
  if (Focused() && !FocusItem()) // nothing to frame: the rows' area is
    DrawFocusRing(buffer_, {0, HeaderRect().bottom, Width(), Height()});
  band_.Draw(buffer_, ImgSelBox);
  if (VerticalBarShowing())
    vBar_->PaintInto(buffer_);
  if (HorizontalBarShowing())
    HorizontalBar()->PaintInto(buffer_);
  drag_.Draw(buffer_);
}

// Rows reach under the horizontal bar but are drawn only above it, so that where its skin lets
// the background show, the rows do not.
TRect TDDUIListView::AboveHorizontalBar() const {
  return {0, 0, Width(), Height() - (BorderColor != clNone ? 1 : 0) - hScroll_.ShownHeight()};
}

void TDDUIListView::CopyToSurface(const TRect &local, bool push) {
  TDDUIForm *top = TopLayer();
  const TRect r = local.intersected(ClientRect());
  if (!top || r.isEmpty() || !ShowingOnTop())
    return;
  const TRect origin = ComputeRect();
  CopyBuffer(top->Surface(), r, origin);
  if (push)
    top->PushRect(this, r.translated(origin.left, origin.top));
}

// The buffer's device pixels of a local rectangle onto the window's surface, where the control
// lies at origin; at fractional densities the two roundings may differ by a pixel, so the copy
// takes the smaller size.
void TDDUIListView::CopyBuffer(TDduiSurface &surface, const TRect &local, const TRect &origin) {
  const TRect from = buffer_.ToDevice(local);
  const TRect to = surface.ToDevice(local.translated(origin.left, origin.top));
  const TRect source{from.left, from.top, from.left + std::min(from.width(), to.width()),
                     from.top + std::min(from.height(), to.height())};
  buffer_.DrawTo(surface, to.left, to.top, source, TSurfaceCombine::scOpaque);
}

void TDDUIListView::DrawTo(TDduiSurface &surface) {
  PaintBuffer();
  CopyBuffer(surface, ClientRect(), CachedRect());
}

void TDDUIListView::RedrawItem(TDDUILvItem *item, bool push) {
  // A row out of the last layout may hold a stale rectangle; the row being edited lies under
  // its editor.
  if (!item || item == editing_ || !TopLayer() || updating_ || !ShowingOnTop() ||
      !LaidOut(IndexOf(item)) || !BufferFits())
    return;
  if (band_.Active() || drag_.Active()) {
    Invalidate(); // the row lies under a band or picture drawn over the whole list
    return;
  }
  // Scrolled columns start rows left of the list: only a row without a rectangle is skipped.
  const TRect row = item->ItemRect.intersected(ClientRect());
  if (row.isEmpty() || !item->Visible)
    return;
  LayBackground(row);
  {
    TSurfaceClip clip(buffer_, AboveHorizontalBar());
    DrawRow(IndexOf(item), item);
  }
  const TRect header = HeaderRect();
  if (!header.intersected(row).isEmpty())
    DrawHeader();
  DrawBorder();
  if (HorizontalBarShowing() && !HorizontalBar()->BoundsRect().intersected(row).isEmpty())
    HorizontalBar()->PaintInto(buffer_);
  CopyToSurface(row, push);
}

void TDDUIListView::RedrawHeader() {
  const TRect header = HeaderRect();
  if (header.isEmpty() || !BufferFits())
    return;
  LayBackground(header);
  DrawHeader();
  DrawBorder();
  CopyToSurface(header, true);
}

// --- pointer ---------------------------------------------------------------------------------

int TDDUIListView::ColumnAt(int x, int y) const {
  return header_.ColumnAt({x, y});
}

void TDDUIListView::SetHovered(TDDUILvItem *item) {
  if (item == hovered_)
    return;
  TDDUILvItem *old = hovered_;
  hovered_ = item;
  if (HotTrack) {
    RedrawItem(old, true);
    RedrawItem(item, true);
  }
}

void TDDUIListView::SetCheckHovered(TDDUILvItem *item) {
  if (item == checks_.Hovered)
    return;
  TDDUILvItem *old = checks_.Hovered;
  checks_.Hovered = item;
  RedrawItem(old, true);
  RedrawItem(item, true);
}

void TDDUIListView::MouseMove(TShiftState shift, int x, int y) {
  const bool leftDown = shift & platform::modLeftButton;
  // A column resized or dragged by its header first, then rows dragged or the band.
  if (leftDown && (header_.Drag({x, y}) || TrackDrag(x, y) || TrackBand(x, y))) {
    if (OnMouseMove)
      OnMouseMove(this, shift, x, y);
    return;
  }
  if (!leftDown && header_.Hover({x, y})) {
    SetHovered(nullptr);
    CancelHint(false);
  } else {
    TDDUILvItem *item = ItemAt(x, y);
    if (item != hovered_)
      CancelHint(false);
    SetHovered(item);
    SetCheckHovered(item && item->CheckRect.contains({x, y}) ? item : nullptr);
    if (item && OnItemMouseMove)
      OnItemMouseMove(this, buffer_, item, shift, x, y);
    UpdateHint(item, x, y);
  }
  if (OnMouseMove)
    OnMouseMove(this, shift, x, y);
}

void TDDUIListView::UpdateHint(TDDUILvItem *item, int x, int y) {
  const std::string text =
      item ? CutTextAt(*item, {x, y}, ViewStyle == TViewStyle::TvsReport, Font) : std::string();
  if (text.empty())
    CancelHint(false);
  else
    ShowHintAt(text, {x, y});
}

void TDDUIListView::ShowHintAt(const std::string &text, TPoint point) {
  hint_.ShowAt(*this, text, point);
}

void TDDUIListView::CancelHint(bool force) {
  hint_.Cancel(*this, force);
}

void TDDUIListView::MouseLeave() {
  SetHovered(nullptr);
  SetCheckHovered(nullptr);
  header_.Leave();
  CancelHint(false);
  if (OnMouseLeave)
    OnMouseLeave(this);
}

void TDDUIListView::SetCurrent(TDDUILvItem *item) {
  if (item == current_)
    return;
  TDDUILvItem *old = current_;
  TDDUILvItem *oldMark = FocusItem();
  current_ = item;
  RedrawItem(old, true);
  if (oldMark != old)
    RedrawItem(oldMark, true);
  RedrawItem(FocusItem(), true);
}

void TDDUIListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown)
    OnMouseDown(this, button, shift, x, y);
  if (button == TMouseButton::Left && header_.Press({x, y}))
    return;
  if (button != TMouseButton::Left && !SupportRightSelect)
    return;
  TDDUILvItem *item = ItemAt(x, y);
  SetHovered(item);
  if (button == TMouseButton::Left) {
    if (PressCheckBox(item, x, y))
      return;
    ArmDragOrBand(item, x, y);
  }
  if (!item) {
    ClearSelection();
    SetCurrent(nullptr);
    hovered_ = checks_.Hovered = nullptr;
    return;
  }
  if (SupportRightSelect)
    SelectForPress(item, shift);
  SetCurrent(item);
  pressed_ = item;
  RedrawItem(item, true);
  if (OnItemMouseDown)
    OnItemMouseDown(this, buffer_, item, shift, x, y);
}

// A press selects its row; on a row already selected a multiple selection stays, so that the
// menu acts on all of it.
void TDDUIListView::SelectForPress(TDDUILvItem *item, TShiftState shift) {
  if (!item->selected_) {
    if (!((shift & platform::modShift) && SelectedCount() > 0))
      ClearSelection(item);
    Select(item, true);
  } else if (!MultiSelect) {
    ClearSelection(item);
  }
}

// A check box is pressed alone: the item under it is not.
bool TDDUIListView::PressCheckBox(TDDUILvItem *item, int x, int y) {
  if (!item || !ShowCheckBox || !item->CheckRect.contains({x, y}))
    return false;
  checks_.Hovered = checks_.Pressed = item;
  RedrawItem(item, true);
  return true;
}

bool TDDUIListView::ReleaseCheckBox(int x, int y) {
  TDDUILvItem *item = std::exchange(checks_.Pressed, nullptr);
  if (!item)
    return false;
  if (ItemAt(x, y) == item && item->CheckRect.contains({x, y})) {
    item->Checked = !item->Checked;
    if (OnItemCheck)
      OnItemCheck(this, item);
  }
  RedrawItem(item, true);
  return true;
}

// A press on a selected item's text may start dragging the selection; elsewhere, in a
// multi-select list, a rubber band.
void TDDUIListView::ArmDragOrBand(TDDUILvItem *item, int x, int y) {
  if (CanDrag && item && item->selected_ && item->TextRect.contains({x, y}))
    drag_.Arm({x, y}, {x - item->ItemRect.left, y - item->ItemRect.top});
  else if (MultiSelect && !ImgSelBox.Empty())
    band_.Arm({x, y});
}

bool TDDUIListView::TrackBand(int x, int y) {
  const bool wasActive = band_.Active();
  const TRect old = band_.Rect();
  if (!band_.Track({x, y}, RowArea()))
    return false;
  if (!wasActive)
    pressed_ = nullptr; // a band is no click
  if (!wasActive || band_.Rect() != old) {
    SelectInBand();
    Invalidate();
  }
  return true;
}

// The band's rows become the selection: rows it leaves are no longer selected.
void TDDUIListView::SelectInBand() {
  ++updating_; // one repaint for the whole change
  for (int i = 0; i < Count(); ++i) {
    TDDUILvItem *item = items_[i].get();
    Select(item, LaidOut(i) && item->Visible && item->Enabled &&
                     !item->ItemRect.intersected(band_.Rect()).isEmpty());
  }
  --updating_;
}

bool TDDUIListView::TrackDrag(int x, int y) {
  if (drag_.Starts({x, y}) && pressed_) {
    std::vector<const TDDUILvItem *> selected;
    for (const auto &item : items_)
      if (item->selected_)
        selected.push_back(item.get());
    TDduiFont font = Font;
    font.color = FontColorNormal;
    drag_.MakePicture(selected, {{pressed_->ItemRect.width(), pressed_->ItemRect.height()},
                                 DragColor,
                                 font,
                                 MarginText,
                                 DeviceScale()});
    drag_.Start();
    pressed_ = nullptr; // a drag is no click
    SetHovered(nullptr);
    if (OnDragBeging)
      OnDragBeging(this);
  }
  if (!drag_.Active())
    return false;
  drag_.Move({x, y});
  Invalidate();
  return true;
}

// The selection lands before the first row at or after the pointer in reading order, or after
// the last row; a drop outside the rows' area changes nothing.
void TDDUIListView::Drop(int x, int y) {
  if (RowArea().contains({x, y})) {
    TDDUILvItem *target = nullptr;
    for (int i = std::max(0, firstDrawn_); i < Count() && !target; ++i) {
      const TRect &r = items_[i]->ItemRect;
      if (items_[i]->Visible && (i > lastLaidOut_ || r.top > y || (r.bottom > y && r.right > x)))
        target = items_[i].get();
    }
    MoveSelectedBefore(items_, target);
    ContentChanged();
  }
  EndDrag();
}

void TDDUIListView::EndDrag() {
  const bool wasActive = drag_.Active();
  drag_.End();
  if (wasActive)
    Invalidate();
}

//  click                       single select          multi-select
//  plain                       only this row          only this row; it becomes the anchor
//  Ctrl                        only this row          this row added (never removed)
//  Shift                       only this row          anchor .. this row
void TDDUIListView::ClickSelect(TDDUILvItem *item, TShiftState shift) {
  if (MultiSelect && (shift & platform::modCtrl)) {
    Select(item, true);
    return;
  }
  if (MultiSelect && (shift & platform::modShift)) {
    TDDUILvItem *from = anchor_ ? anchor_ : Selected();
    int a = IndexOf(from ? from : item), b = IndexOf(item);
    if (a > b)
      std::swap(a, b);
    for (int i = 0; i < Count(); ++i)
      Select(items_[i].get(), i >= a && i <= b);
    return;
  }
  ClearSelection(item);
  Select(item, true);
  anchor_ = item;
}

void TDDUIListView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp)
    OnMouseUp(this, button, shift, x, y);
  if (button == TMouseButton::Left) {
    // A resize or a move of a column ends here and is all the release does.
    if (header_.Release({x, y}))
      return;
    if (drag_.Active()) {
      Drop(x, y);
      return;
    }
    drag_.End();
    if (band_.End())
      Invalidate();
    if (ReleaseCheckBox(x, y) || (HeaderRect().contains({x, y}) && !pressed_))
      return;
  }
  if (TDDUILvItem *item = pressed_) {
    if (OnItemMouseUP)
      OnItemMouseUP(this, buffer_, item, shift, x, y);
    if (pressed_ == item && button == TMouseButton::Left && ItemAt(x, y) == item) {
      ClickSelect(item, shift);
      if (OnItemClick)
        OnItemClick(this, item);
    }
    pressed_ = nullptr;
    RedrawItem(item, true);
  }
  if (button == TMouseButton::Right && PopupMenu)
    OpenMenu(ItemAt(x, y), {x, y});
}

void TDDUIListView::OpenMenu(TDDUILvItem *item, TPoint at) {
  if (OnMenuPopup)
    OnMenuPopup(this, item);
  PopupMenu->PopupAt(*this, at);
}

// As a right click on the focus row would, the menu opens under the row's start, where the
// user is looking, and the keys go on in it.
void TDDUIListView::OpenMenuByKey() {
  constexpr int kIndent = 8;
  TDDUILvItem *item = FocusItem();
  TPoint at{kIndent, ViewStyle == TViewStyle::TvsReport ? HeaderRect().bottom : 0};
  if (item) {
    if (SupportRightSelect)
      SelectForPress(item, 0);
    SetCurrent(item);
    MakeVisible(item);
    at = {std::max(0, item->ItemRect.left) + kIndent, std::min(item->ItemRect.bottom, Height())};
  }
  OpenMenu(item, at);
  PopupMenu->HighlightFirstItem();
}

void TDDUIListView::DblClick(int x, int y) {
  if (ColumnAt(x, y) >= 0)
    return;
  TDDUILvItem *item = ItemAt(x, y);
  if (item && CanEditItem && item->TextRect.contains({x, y}))
    EditItem(item);
  else if (item && OnItemDbClick)
    OnItemDbClick(this, item);
}

// --- in-place editing ------------------------------------------------------------------------

void TDDUIListView::EditItem(TDDUILvItem *item) {
  if (!item || !LaidOut(IndexOf(item)) || item->TextRect.intersected(RowArea()).isEmpty())
    return;
  if (editing_)
    editor_->Close(true);
  if (!editor_) {
    editor_ = new TDduiListEditor(this);
    editor_->OnClose = [this](bool keep) { EndEdit(keep); };
  }
  editor_->Font = Font;
  editor_->SetSelColor(EditSelColor);
  editing_ = item;
  editor_->Open(item->TextRect.intersected(RowArea()), item->caption_);
}

void TDDUIListView::EndEdit(bool keep) {
  TDDUILvItem *item = std::exchange(editing_, nullptr);
  if (!item)
    return;
  std::string caption = editor_->Text();
  bool accept = keep;
  if (accept && OnItemEdited)
    OnItemEdited(this, item, caption, accept);
  if (accept)
    item->SetCaption(caption);
  RedrawItem(item, true);
  // Enter or Escape leave the keyboard with the list; a click elsewhere has taken it already.
  if (TopLayer() && !TopLayer()->FocusedControl())
    TopLayer()->SetFocusedControl(this);
}

bool TDDUIListView::MouseWheel(int delta, TShiftState shift, int, int) {
  // Shift turns the wheel across, as elsewhere on the desktop; so does a list that only
  // scrolls across.
  const bool across =
      HorizontalBarShowing() && ((shift & platform::modShift) || !VerticalBarShowing());
  TDDUIScrollBar *bar = across ? HorizontalBar() : VerticalBarShowing() ? vBar_ : nullptr;
  if (!bar)
    return false;
  // The bar scrolls, the list keeps the focus so the keys go on working.
  bar->WheelStep(delta);
  return true;
}

// --- keys and focus --------------------------------------------------------------------------

bool TDDUIListView::KeyDown(int key, TShiftState shift) {
  bool handled = false;
  if (OnKeyDown)
    OnKeyDown(this, key, shift, handled);
  if (handled)
    return true;
  if (drag_.Active() && key == platform::keyEscape) {
    EndDrag();
    return true;
  }
  if (PopupMenu && IsContextMenuKey(key, shift)) {
    OpenMenuByKey();
    return true;
  }
  if ((key == platform::keyLeft || key == platform::keyRight) && HorizontalBarShowing()) {
    const int step = HorizontalBar()->SmallChange;
    hScroll_.ScrollTo(HorizontalOffset() + (key == platform::keyLeft ? step : -step));
    return true;
  }
  return MoveCurrentByKey(key, shift);
}

// Keys move in the order items are shown: by one, by a row of tiles, or by a page.
bool TDDUIListView::MoveCurrentByKey(int key, TShiftState shift) {
  std::vector<int> shown;
  for (int i = 0; i < Count(); ++i)
    if (items_[i]->Visible)
      shown.push_back(i);
  if (shown.empty())
    return false;
  const bool tiles = ViewStyle == TViewStyle::TvsIcon;
  const int across = tiles ? IconLayout().PerRow() : 1;
  const int page = across * std::max(1, ViewportHeight() / std::max(1, Itemheight + MarginItem));
  const int last = int(shown.size()) - 1;
  const auto found = std::find(shown.begin(), shown.end(), current_ ? IndexOf(current_) : -1);
  const int at = found == shown.end() ? -1 : int(found - shown.begin());
  int target = 0, step = 1;
  switch (key) {
  case platform::keyUp: // from the top row nowhere
    target = at >= across ? at - across : std::max(at, 0), step = -1;
    break;
  case platform::keyDown:
    target = at < 0 ? 0 : at + across;
    break;
  case platform::keyLeft:
  case platform::keyRight:
    if (!tiles)
      return false;
    target = key == platform::keyLeft ? at - 1 : at + 1;
    step = key == platform::keyLeft ? -1 : 1;
    break;
  case platform::keyHome:
    target = 0;
    break;
  case platform::keyEnd:
    target = last, step = -1;
    break;
  case platform::keyPrior:
    target = at - page, step = -1;
    break;
  case platform::keyNext:
    target = at + page;
    break;
  default:
    return false;
  }
  target = std::clamp(target, 0, last);
  // Skip items the pointer could not choose either; stay put when there is none that way.
  while (target >= 0 && target <= last && !items_[shown[target]]->Enabled)
    target += step;
  if (target < 0 || target > last)
    return true;
  TDDUILvItem *item = items_[shown[target]].get();
  SetCurrent(item);
  ClickSelect(item, shift & platform::modShift);
  MakeVisible(item);
  return true;
}

TDDUILvItem *TDDUIListView::FocusItem() const {
  if (current_)
    return current_;
  const auto first = std::find_if(items_.begin(), items_.end(),
                                  [](const auto &item) { return item->Visible && item->Enabled; });
  return first == items_.end() ? nullptr : first->get();
}

void TDDUIListView::FocusChanged(bool focused) {
  if (focused) {
    // The keys go on from the selection, which outlived the last focus.
    if (!current_) {
      const auto selected = std::find_if(items_.begin(), items_.end(), [](const auto &item) {
        return item->selected_ && item->Visible && item->Enabled;
      });
      current_ = selected == items_.end() ? nullptr : selected->get();
    }
    RedrawFocusMark();
    return;
  }
  if (!TopLayer() || TopLayer()->FocusedControl() == vBar_ ||
      TopLayer()->FocusedControl() == HorizontalBar() ||
      (editor_ && TopLayer()->FocusedControl() == editor_))
    return;
  EndDrag();
  if (current_ || hovered_) {
    current_ = hovered_ = nullptr;
    Invalidate();
  } else {
    RedrawFocusMark();
  }
}

void TDDUIListView::RedrawFocusMark() {
  if (TDDUILvItem *item = FocusItem())
    RedrawItem(item, true);
  else
    Invalidate();
}

void TDDUIListView::TabbedIn(bool backwards) {
  if (OnTabbedIn)
    OnTabbedIn(this, backwards);
}

} // namespace tarvo::ddui
