#pragma once

// Shows the gallery's rows of cards in a band of its window, from a top row the scroll bar at
// the band's right chooses; cards that do not fit wholly in the band are hidden, so that a
// control is never drawn over the window's header or footer. When every row fits the bar is
// hidden.

#include "GalleryRows.h"

#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUIScrollBar.h"

#include <vector>

namespace tarvo::preview {

class GalleryScroll {
public:
  // Cards are the form's children, in the order of rows; band is where the rows go and bar
  // where the scroll bar goes, in the form's coordinates.
  GalleryScroll(ddui::TDDUIForm &form, std::vector<ddui::TDduiControl *> cards, GalleryRows rows,
                ddui::TRect band, ddui::TRect bar, const ddui::TDDUIScrollBarRes &skin);

  ddui::TDDUIScrollBar &Bar() { return *bar_; }
  int TopRow() const { return bar_->Position(); }
  // One wheel step over the cards: a row down for a negative delta, up for a positive one.
  void WheelStep(int delta) { bar_->WheelStep(delta); }
  void ScrollTo(int topRow);
  // Scrolls, when needed, so that the card shows whole.
  void BringIntoView(int card);

private:
  void Place(int topRow);

  ddui::TDDUIForm &form_;
  std::vector<ddui::TDduiControl *> cards_;
  GalleryRows rows_;
  ddui::TRect band_;
  ddui::TDDUIScrollBar *bar_; // a child of the form
  // The control that had the keyboard last, the bar aside; it takes the keyboard again when its
  // card is back in view.
  ddui::TDduiControl *awayFocus_ = nullptr;
};

} // namespace tarvo::preview
