#pragma once

// The horizontal scroll bar of a report list. It shows when the columns are wider than the rows'
// part of the list and moves the header and the rows together by an offset of 0 or less. The
// bar is a child of the list that the list draws into its own buffer, like its vertical bar.

#include "DDUIScrollBarRes.h"
#include "DDUIType.h"

namespace tarvo::ddui {

class TDduiControl;
class TDDUIScrollBar;

class TDduiListHorScroll {
public:
  // Moving the bar or a change of its look asks the list to repaint.
  explicit TDduiListHorScroll(TDduiControl &list);

  TDDUIScrollBar *Bar() const { return bar_; }
  int Offset() const { return offset_; }
  bool Showing() const;
  // The height the bar takes from the list while it shows.
  int ShownHeight() const { return Showing() ? BarHeight() : 0; }
  int BarHeight() const;
  void SetSkin(const TDDUIScrollBarRes &res);

  // Places the bar (place is its rectangle in the list) for columns contentWidth wide seen
  // through viewWidth, keeping the offset in range; hides it and returns the offset to 0 when
  // show is false.
  void Fit(bool show, const TRect &place, int contentWidth, int viewWidth);
  // Scrolls as the bar would; false when the offset stays.
  bool ScrollTo(int offset);
  // Back to the first column at the next Fit, which also moves the bar.
  void Rewind() { offset_ = 0; }

private:
  // The offset that shows the last column's right edge at the view's right edge, negated.
  int LastPosition() const;

  TDduiControl &list_;
  TDDUIScrollBar *bar_;
  // Main thread only, like the whole list.
  int offset_ = 0;
  int contentWidth_ = 0, viewWidth_ = 0;
  bool sync_ = false; // the bar is being moved to match the offset: no repaint request back
};

} // namespace tarvo::ddui
