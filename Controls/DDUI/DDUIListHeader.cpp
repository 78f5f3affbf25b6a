/*
 * Keeps the columns in the order they were added, with order_ listing their indexes left to right
 * as shown, and turns that into rectangles, drawing and pointer handling. Layout fills each
 * column's head, check and split rectangles, and drawing and every hit test then read those
 * rectangles, so they follow the last Layout. Pointer state is held as column indexes, -1 for
 * none. Press records the split, check box or column held, Drag resizes or moves it, Release ends
 * it, and Hover and Leave track the hover looks. Each visible change asks the list to redraw the
 * header.
 */
#include "DDUIListHeader.h"
#include "DDUIForm.h"
#include "DDUIImage.h"
#include "DDUIListView.h"
#include "DDUISkin.h"

#include <algorithm>
#include <cstdlib>

namespace tarvo::ddui {

namespace {

constexpr unsigned kCaptionFormat = platform::tfLeft | platform::tfVCenter |
                                    platform::tfSingleLine | platform::tfEndEllipsis |
                                    platform::tfNoPrefix;
// Marks a column part that was not laid out; it counts as empty, so drawing and hit tests pass
// over it.
const TRect kNoRect{-1, -1, -1, -1};
// A split is only HeaderSplitWidth wide: the pointer finds it this far either side too.
constexpr int kSplitGrip = 3;
// A press becomes a column drag once the pointer has moved this far across.
constexpr int kDragStart = 5;
constexpr int kGhostAlpha = 160;
constexpr int kCaptionGap = 8; // from the column's left edge or what comes before it
constexpr int kCheckGap = 2;
constexpr int kArrowGap = 4;

enum TSplitFrame { sfNormal = 0, sfPressed = 1, sfHovered = 2 };

} // namespace

TDduiListHeader::TDduiListHeader(TDDUIListView &list) : list_(list) {}

// --- columns ---------------------------------------------------------------------------------

// Columns are made for the width the list has when they come.
void TDduiListHeader::Add(TDDUILvHeadItem *column) {
  // Taken before the column is appended, Count() is the new column's index, so the column shows
  // last.
  order_.push_back(Count());
  columns_.emplace_back(column);
  laidWidth_ = list_.Width();
}

void TDduiListHeader::Clear() {
  columns_.clear();
  order_.clear();
  // Indexes held from before would point past the emptied vector.
  hoveredColumn_ = hoveredSplit_ = hoveredCheck_ = pressed_ = pressedCheck_ = resizing_ = -1;
  dragging_ = false;
}

TDDUILvHeadItem *TDduiListHeader::Column(int index) const {
  return index >= 0 && index < Count() ? columns_[std::size_t(index)].get() : nullptr;
}

bool TDduiListHeader::Move(int column, int position) {
  // Example: with order {0,1,2}, moving column 0 to position 2 erases it (leaving {1,2}), lowers
  // at to 1 for the freed slot and gives {1,0,2}. Positions 0 and 1 would leave it where it is,
  // hence false.
  const auto from = std::find(order_.begin(), order_.end(), column);
  if (from == order_.end())
    return false;
  const int was = int(from - order_.begin());
  int at = std::clamp(position, 0, Count());
  if (at == was || at == was + 1)
    return false;
  order_.erase(from);
  if (at > was)
    --at;
  order_.insert(order_.begin() + at, column);
  return true;
}

int TDduiListHeader::ContentWidth() const {
  int width = 0;
  // Each visible column counts its width plus one split, the last column's split included.
  for (const auto &column : columns_)
    if (column->Visible)
      width += column->Width + list_.HeaderSplitWidth;
  return width;
}

void TDduiListHeader::AbsorbWidthChange(int width) {
  for (int index : order_) {
    TDDUILvHeadItem &column = *columns_[std::size_t(index)];
    if (column.Visible && column.Stretch) {
      // Example: a width of 100 fitted to a list 400 wide becomes 150 at 450. Shrinking the list
      // to 300 would give 0, which is held at kMinColumnWidth.
      column.Width = std::max(kMinColumnWidth, column.Width + width - laidWidth_);
      break;
    }
  }
  laidWidth_ = width;
}

// --- layout and drawing ----------------------------------------------------------------------

void TDduiListHeader::Prepare() {
  frames_ = CutStateFrames(list_.ImgHeader, list_.HeaderStateCount, false);
  splitFrames_.clear();
  // As many split looks as the list says its strip holds, and none without a split picture, which
  // turns split drawing off.
  for (int i = 0; i < list_.HeaderSplitStateCount && !list_.ImgHeaderSplit.Empty(); ++i)
    splitFrames_.push_back(CutStateFrame(list_.ImgHeaderSplit, list_.HeaderSplitStateCount, i));
  // Frame 0 is up and frame 1 is down. A list without an arrow strip gets empty frames, so no
  // arrow is drawn.
  for (int i = 0; i < 2; ++i)
    arrowFrames_[i] =
        list_.ImgHeaderArrow.Empty() ? TPngImage() : CutStateFrame(list_.ImgHeaderArrow, 2, i);
}

void TDduiListHeader::Layout(int offset) {
  const TRect header = list_.HeaderRect();
  if (header.isEmpty())
    return;
  int x = header.left + offset;
  for (int index : order_) {
    TDDUILvHeadItem &column = *columns_[std::size_t(index)];
    // Reset first: a hidden column, or one starting past the header's right edge, keeps empty
    // rectangles and is skipped everywhere.
    column.HeadRect = column.SplitRect = column.CheckRect = kNoRect;
    if (!column.Visible || x >= header.right)
      continue;
    // Clipped at the header's right edge only. A column scrolled left keeps its left edge outside
    // the header, and Draw's clip hides that part.
    column.HeadRect = {x, header.top, std::min(x + column.Width, header.right), header.bottom};
    column.CheckRect = CheckBoxIn(column, column.HeadRect);
    const int right = x + column.Width;
    // A split is placed only when the column ends inside the header.
    if (right < header.right)
      column.SplitRect = {right, header.top, right + list_.HeaderSplitWidth, header.bottom};
    // Advances by the full width even when the head was clipped, so each later column keeps its
    // place.
    x += column.Width + list_.HeaderSplitWidth;
  }
}

//  column state   frame
//  disabled       3
//  pressed        2
//  hovered        1
//  otherwise      0
TPartState TDduiListHeader::CellState(int index) const {
  return PartState(columns_[std::size_t(index)]->Enabled, index == pressed_,
                   index == hoveredColumn_);
}

void TDduiListHeader::Draw(TDduiSurface &buffer) {
  const TRect header = list_.HeaderRect();
  if (header.isEmpty())
    return;
  // Columns scrolled to the left must not reach over the border.
  TSurfaceClip clip(buffer, header);
  DrawFrame(buffer, psNormal, header);
  for (int index : order_) {
    TDDUILvHeadItem *column = columns_[std::size_t(index)].get();
    if (column->HeadRect.isEmpty())
      continue;
    DrawCell(buffer, index, column->HeadRect, CellState(index));
    DrawSplit(buffer, index);
    if (list_.OnHeadItemAfterDraw)
      list_.OnHeadItemAfterDraw(buffer, column, index);
  }
  if (dragging_)
    DrawDragFeedback(buffer);
}

void TDduiListHeader::DrawFrame(TDduiSurface &surface, TPartState state, const TRect &rect) const {
  if (frames_.Empty())
    return;
  const TPngImage &frame = frames_[state];
  // The frame is sized to the rectangle's width at the frame's own height, with headersplit's left
  // and right passed to PrepareImage as the padding across.
  const TDduiPadding &split = list_.headersplit;
  DrawPngInto(PrepareImage(frame, {split.Left, 0, split.Right, 0},
                           {rect.width(), LogicalSize(frame).height}, surface.Scale),
              surface, rect);
}

TRect TDduiListHeader::CheckBoxIn(const TDDUILvHeadItem &column, const TRect &cell) const {
  const TDduiListCheckBoxes &boxes = list_.checks_;
  if (!column.ShowCheckBox || boxes.Empty())
    return kNoRect;
  // Centred down the cell, kCheckGap right of its left edge: a cell 24 high with a box 16 high
  // puts the box 4 below the top.
  return boxes.BoxAt(cell.left + kCheckGap, cell.top + (cell.height() - boxes.Size().height) / 2);
}

// The frame, a check box, a glyph, the caption and the sort arrow right of it.
void TDduiListHeader::DrawCell(TDduiSurface &surface, int index, const TRect &rect,
                               TPartState state) const {
  const TDDUILvHeadItem &column = *columns_[std::size_t(index)];
  DrawFrame(surface, state, rect);
  int x = rect.left;
  // Each part moves x right for the next one: the box, then the glyph, then the caption.
  if (const TRect box = CheckBoxIn(column, rect); box != kNoRect) {
    list_.checks_.Draw(surface, box, column.Checked, index == hoveredCheck_);
    x = box.right;
  }
  if (const TDDUIImageList *glyphs = list_.HeadImglist; glyphs && column.ImageIndex >= 0) {
    glyphs->Draw(surface, x + kArrowGap, rect.top + (rect.height() - glyphs->ImgHeight) / 2,
                 column.ImageIndex, column.Enabled);
    x += kArrowGap + glyphs->ImgWidth;
  }
  // Only directions 1 and 2 that have a frame draw an arrow.
  const TPngImage *arrow = column.ShowArrow && column.SortDirection >= 1 &&
                                   column.SortDirection <= 2 &&
                                   !arrowFrames_[column.SortDirection - 1].Empty()
                               ? &arrowFrames_[column.SortDirection - 1]
                               : nullptr;
  const TSize arrowSize = arrow ? LogicalSize(*arrow) : TSize{0, 0};
  const int arrowRoom = arrow ? arrowSize.width + 2 * kArrowGap : 0;
  // The caption leaves room for the arrow and a gap on each side of it. The max keeps the
  // rectangle from turning inside out in a narrow column.
  const TRect text{x + kCaptionGap, rect.top, std::max(x + kCaptionGap, rect.right - arrowRoom),
                   rect.bottom};
  DrawSurfaceText(surface, list_.HeaderFont, text, kCaptionFormat, column.Caption);
  if (arrow) {
    const int captionWidth = MeasureSurfaceText(list_.HeaderFont, column.Caption).width;
    // The arrow follows the caption's measured end, or the text's right edge when the caption was
    // cut. Text from 30 to 200 with a caption 50 wide puts the arrow at 84.
    const int left = std::min(text.left + captionWidth, text.right) + kArrowGap;
    DrawPngAt(*arrow, surface,
              TRect::fromSize(left, rect.top + (rect.height() - arrowSize.height) / 2,
                              arrowSize.width, arrowSize.height));
  }
}

//  split state              frame
//  being dragged            1 (pressed)
//  under the pointer        2 (hovered)
//  otherwise                0 (normal)
// A strip with fewer frames draws its first one for the looks it lacks.
void TDduiListHeader::DrawSplit(TDduiSurface &surface, int index) const {
  const TRect &rect = columns_[std::size_t(index)]->SplitRect;
  if (splitFrames_.empty() || rect.isEmpty())
    return;
  const std::size_t wanted = index == resizing_       ? sfPressed
                             : index == hoveredSplit_ ? sfHovered
                                                      : sfNormal;
  DrawPngInto(splitFrames_[wanted < splitFrames_.size() ? wanted : 0], surface, rect);
}

// The dragged column follows the pointer, seen through; a bar marks where it would go.
void TDduiListHeader::DrawDragFeedback(TDduiSurface &surface) const {
  const TRect header = list_.HeaderRect();
  const TDDUILvHeadItem &column = *columns_[std::size_t(pressed_)];
  // The ghost is drawn at its own surface's origin, at the column's full width however much its
  // head was clipped.
  const TRect cell{0, 0, column.Width, header.height()};
  TDduiSurface ghost;
  ghost.Scale = surface.Scale;
  ghost.SetSize(ghost.ToDevice(cell.width()), ghost.ToDevice(cell.height()));
  ghost.Clear(0);
  DrawCell(ghost, pressed_, cell, psPressed);
  // Alpha 160 of 255 lets the header below show through once the ghost is blended on.
  SetRectAlpha(ghost, cell, kGhostAlpha);
  // dragX_ - grab_ keeps the point where the head was grabbed under the pointer.
  const TRect at = surface.ToDevice(cell.translated(dragX_ - grab_, header.top));
  ghost.DrawTo(surface, at.left, at.top, ghost.BoundsRect(), TSurfaceCombine::scBlend);
  // The bar is two pixels wide, centred on the slot, in the list's pressed caption colour.
  const int slot = SlotX(DropPositionAt(dragX_));
  FillSurfaceRect(surface, {slot - 1, header.top, slot + 1, header.bottom},
                  OpaqueArgb(list_.FontColorDown));
}

int TDduiListHeader::DropPositionAt(int x) const {
  for (int position = 0; position < Count(); ++position) {
    const TDDUILvHeadItem &column = *columns_[std::size_t(order_[std::size_t(position)])];
    // A position is taken when x lies left of that column's middle, measured on its full width.
    // Past every middle, the answer is the end.
    if (!column.HeadRect.isEmpty() && x < column.HeadRect.left + column.Width / 2)
      return position;
  }
  return Count();
}

int TDduiListHeader::SlotX(int position) const {
  const int half = list_.HeaderSplitWidth / 2;
  int x = list_.HeaderRect().left;
  for (int i = 0; i < Count(); ++i) {
    const TDDUILvHeadItem &column = *columns_[std::size_t(order_[std::size_t(i)])];
    if (column.HeadRect.isEmpty())
      continue;
    // The slot lies half a split left of the first laid-out column at or after the position. Past
    // them all, it lies half a split right of the last one's full width. With HeaderSplitWidth 4
    // and columns at 0 (100 wide) and 104, position 1 gives 102, the split's middle.
    if (i >= position)
      return column.HeadRect.left - half;
    x = column.HeadRect.left + column.Width + half;
  }
  return x;
}

// --- pointer ---------------------------------------------------------------------------------

int TDduiListHeader::ColumnAt(TPoint p) const {
  if (!list_.HeaderRect().contains(p))
    return -1;
  for (int index : order_)
    if (columns_[std::size_t(index)]->HeadRect.contains(p))
      return index;
  return -1;
}

int TDduiListHeader::CheckBoxAt(TPoint p) const {
  for (int index : order_)
    if (columns_[std::size_t(index)]->CheckRect.contains(p))
      return index;
  return -1;
}

int TDduiListHeader::SplitAt(TPoint p) const {
  // Splits answer only where resizing is allowed. The header test keeps a grip from reaching into
  // the rows.
  if (!list_.CanResizeColumn || !list_.HeaderRect().contains(p))
    return -1;
  for (int index : order_) {
    const TRect &split = columns_[std::size_t(index)]->SplitRect;
    // The grip reaches kSplitGrip beyond each side, so a split 4 wide at 100 is found from 97 to
    // 106. Where grips overlap, the first column in shown order wins.
    if (!split.isEmpty() && p.x >= split.left - kSplitGrip && p.x < split.right + kSplitGrip)
      return index;
  }
  return -1;
}

void TDduiListHeader::Changed() {
  list_.RedrawHeader();
}

void TDduiListHeader::ShowSizeCursor(bool on) {
  TDDUIForm *top = list_.TopLayer();
  // The cursor is set only when the wanted shape changes. Off goes back to the list's own cursor.
  if (on == sizeCursor_ || !top)
    return;
  sizeCursor_ = on;
  top->SetCursorShape(on ? platform::CursorShape::SizeHor : list_.Cursor);
}

bool TDduiListHeader::Hover(TPoint p) {
  const bool over = list_.HeaderRect().contains(p);
  const int split = SplitAt(p);
  // A split wins over the column under it, so the column loses its hover look while the size
  // cursor shows.
  const int column = split < 0 ? ColumnAt(p) : -1;
  const int check = over ? CheckBoxAt(p) : -1;
  ShowSizeCursor(split >= 0);
  if (split != hoveredSplit_ || column != hoveredColumn_ || check != hoveredCheck_) {
    hoveredSplit_ = split;
    hoveredColumn_ = column;
    hoveredCheck_ = check;
    Changed();
  }
  // Answers whether the pointer is over the header, whatever it hovers there.
  return over;
}

bool TDduiListHeader::Drag(TPoint p) {
  if (resizing_ >= 0) {
    Resize(p.x);
    return true;
  }
  if (pressedCheck_ >= 0)
    return true;
  if (pressed_ < 0)
    return false;
  // A press becomes a column drag only after moving more than kDragStart across, and only when the
  // list allows dragging columns. Until then it is still a click.
  if (!dragging_ && list_.CanDragColumn && std::abs(p.x - pressPoint_.x) > kDragStart)
    dragging_ = true;
  if (dragging_ && p.x != dragX_) {
    dragX_ = p.x;
    Changed();
  }
  return true;
}

void TDduiListHeader::Resize(int x) {
  TDDUILvHeadItem &column = *columns_[std::size_t(resizing_)];
  // The width follows the pointer less the offset taken at the press. A column at 10, 100 wide,
  // grabbed at 112 (grab_ 2) and dragged to 152 becomes 140.
  const int width = std::max(kMinColumnWidth, x - grab_ - column.HeadRect.left);
  if (width == column.Width)
    return;
  column.Width = width;
  list_.ColumnsChanged();
}

bool TDduiListHeader::Press(TPoint p) {
  // Any press inside the header is taken, even one on no column, so it never reaches the rows.
  if (!list_.HeaderRect().contains(p))
    return false;
  if (const int split = SplitAt(p); split >= 0) {
    const TDDUILvHeadItem &column = *columns_[std::size_t(split)];
    resizing_ = split;
    // How far right of the column's right edge the press fell, so the edge does not jump to the
    // pointer.
    grab_ = p.x - (column.HeadRect.left + column.Width);
    ShowSizeCursor(true);
  } else if (const int check = CheckBoxAt(p); check >= 0) {
    pressedCheck_ = check;
  } else if (const int column = ColumnAt(p); column >= 0) {
    pressed_ = column;
    pressPoint_ = p;
    dragX_ = p.x;
    // Here grab_ is measured from the left edge, for placing the ghost.
    grab_ = p.x - columns_[std::size_t(column)]->HeadRect.left;
  }
  Changed();
  return true;
}

bool TDduiListHeader::Release(TPoint p) {
  if (resizing_ >= 0) {
    resizing_ = -1;
    // The pointer may rest on another split or on none once the resize ends, so the hover and the
    // cursor are taken afresh.
    hoveredSplit_ = SplitAt(p);
    ShowSizeCursor(hoveredSplit_ >= 0);
    Changed();
    return true;
  }
  if (pressedCheck_ >= 0)
    return ReleaseCheckBox(p);
  if (pressed_ < 0)
    return false;
  const int column = pressed_;
  pressed_ = -1;
  if (dragging_) {
    dragging_ = false;
    // ColumnsChanged follows even when Move keeps the order, so the list repaints and the ghost
    // and drop bar go.
    Move(column, DropPositionAt(p.x));
    list_.ColumnsChanged();
    return true;
  }
  Changed();
  // A click counts only when released over the column that was pressed.
  if (column == ColumnAt(p) && list_.OnHeadClickEvent)
    list_.OnHeadClickEvent(&list_, columns_[std::size_t(column)].get(), column);
  return true;
}

// A release over the box that was pressed toggles it.
bool TDduiListHeader::ReleaseCheckBox(TPoint p) {
  const int index = pressedCheck_;
  pressedCheck_ = -1;
  TDDUILvHeadItem *column = columns_[std::size_t(index)].get();
  // A release away from the box leaves it as it was; the header repaints either way.
  if (column->CheckRect.contains(p)) {
    column->Checked = !column->Checked;
    if (list_.OnHeadCheckedEvent)
      list_.OnHeadCheckedEvent(&list_, column, index);
  }
  Changed();
  return true;
}

void TDduiListHeader::Leave() {
  // While a split is dragged, the size cursor stays even when the pointer leaves.
  if (resizing_ < 0)
    ShowSizeCursor(false);
  if (hoveredColumn_ >= 0 || hoveredSplit_ >= 0 || hoveredCheck_ >= 0) {
    hoveredColumn_ = hoveredSplit_ = hoveredCheck_ = -1;
    Changed();
  }
}

} // namespace tarvo::ddui
