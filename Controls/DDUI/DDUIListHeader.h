#pragma once

// The column header of a report list: the columns in the order it shows them, their places
// under the list's horizontal offset, their drawing, and what the pointer does over them: the
// hover and press looks, clicks, the check boxes, resizing a column by the split at its right
// edge, and moving
// a column elsewhere by dragging its header. A column keeps its index when it moves, so the
// sub-items drawn under it move with it.

#include "DDUIListItem.h"
#include "DDUIStateFrames.h"

#include <memory>
#include <vector>

namespace tarvo::ddui {

class TDDUIListView;

class TDduiListHeader {
public:
  // No split drag makes a column narrower, nor does the list's width taken from it.
  static constexpr int kMinColumnWidth = 24;

  explicit TDduiListHeader(TDDUIListView &list);

  void Add(TDDUILvHeadItem *column);
  void Clear();
  TDDUILvHeadItem *Column(int index) const;
  int Count() const { return int(columns_.size()); }
  // Column indexes from left to right.
  const std::vector<int> &Order() const { return order_; }
  // Puts the column before the one shown at position (at the end past the last); false when
  // the order stays.
  bool Move(int column, int position);
  // The widths and splits of the visible columns.
  int ContentWidth() const;

  // Cuts the header, split and arrow frames from the list's pictures.
  void Prepare();
  // Places the columns from the header's left moved by offset (0 or negative).
  void Layout(int offset);
  void Draw(TDduiSurface &buffer);
  // The first visible stretching column takes up a change of the list's width.
  void AbsorbWidthChange(int width);

  int ColumnAt(TPoint p) const;
  // The column whose split grip holds the point, when columns may be resized.
  int SplitAt(TPoint p) const;

  // Pointer events in the list's coordinates; each answers whether the header took it.
  bool Hover(TPoint p); // no button down
  bool Drag(TPoint p);  // the left button down
  bool Press(TPoint p); // the left button
  bool Release(TPoint p);
  void Leave();

  int HoveredColumn() const { return hoveredColumn_; }
  int HoveredCheckBox() const { return hoveredCheck_; }
  int PressedColumn() const { return pressed_; }
  int HoveredSplit() const { return hoveredSplit_; }
  int ResizingColumn() const { return resizing_; }
  bool Dragging() const { return dragging_; }

private:
  TPartState CellState(int index) const;
  // Where a column's check box lies in a cell, empty without one.
  TRect CheckBoxIn(const TDDUILvHeadItem &column, const TRect &cell) const;
  int CheckBoxAt(TPoint p) const;
  void DrawFrame(TDduiSurface &surface, TPartState state, const TRect &rect) const;
  void DrawCell(TDduiSurface &surface, int index, const TRect &rect, TPartState state) const;
  void DrawSplit(TDduiSurface &surface, int index) const;
  void DrawDragFeedback(TDduiSurface &surface) const;
  // The position a dragged column would take when dropped at x, and where that is drawn.
  int DropPositionAt(int x) const;
  int SlotX(int position) const;
  void Resize(int x);
  bool ReleaseCheckBox(TPoint p);
  void ShowSizeCursor(bool on);
  void Changed(); // a look changed: repaint the header

  TDDUIListView &list_;
  // Main thread only, like the whole list.
  std::vector<std::unique_ptr<TDDUILvHeadItem>> columns_;
  std::vector<int> order_;
  TStateFrames frames_;
  std::vector<TPngImage> splitFrames_; // normal, pressed, hovered, as many as the strip holds
  TPngImage arrowFrames_[2];           // up, down
  int hoveredColumn_ = -1, hoveredSplit_ = -1, hoveredCheck_ = -1;
  int pressedCheck_ = -1; // the column whose check box is held
  int pressed_ = -1;      // the column pressed, dragged once the pointer has moved far enough
  int resizing_ = -1;     // the column whose split is being dragged
  TPoint pressPoint_{0, 0};
  int grab_ = 0;  // pointer less the column's left (dragging) or right edge (resizing)
  int dragX_ = 0; // the pointer while dragging
  bool dragging_ = false;
  bool sizeCursor_ = false;
  int laidWidth_ = 0; // the list's width the columns were last fitted to
};

} // namespace tarvo::ddui
