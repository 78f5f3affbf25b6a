#include "GalleryScroll.h"

#include <algorithm>

namespace tarvo::preview {

using namespace ddui;

GalleryScroll::GalleryScroll(TDDUIForm &form, std::vector<TDduiControl *> cards, GalleryRows rows,
                             TRect band, TRect bar, const TDDUIScrollBarRes &skin)
    : form_(form), cards_(std::move(cards)), rows_(std::move(rows)), band_(band),
      bar_(new TDDUIScrollBar(&form)) {
  bar_->Name = "Gallery scroll bar";
  bar_->SetScrollRes(skin);
  bar_->SetBounds(bar.left, bar.top, bar.width(), bar.height());
  const int rowCount = int(rows_.RowTops.size());
  const int lastTop = rows_.LastTopRow(band_.height());
  // Positions are top rows; the page is the rows the last position shows.
  bar_->SetRange(0, std::max(0, rowCount - 1), rowCount - lastTop);
  bar_->SetVisible(lastTop > 0);
  bar_->OnScroll = [this](TDDUIScrollBar *, int &topRow) {
    Place(topRow);
    form_.RedrawAll();
  };
  Place(0);
}

void GalleryScroll::BringIntoView(int card) {
  if (!rows_.Shows(card, TopRow(), band_.height()))
    ScrollTo(std::min(rows_.RowOf[std::size_t(card)], rows_.LastTopRow(band_.height())));
}

void GalleryScroll::ScrollTo(int topRow) {
  bar_->SetPosition(topRow);
  Place(bar_->Position());
  form_.RedrawAll();
}

void GalleryScroll::Place(int topRow) {
  if (rows_.RowTops.empty())
    return;
  // A press on the bar takes the keyboard only to scroll by the wheel.
  if (form_.FocusedControl() && form_.FocusedControl() != bar_)
    awayFocus_ = form_.FocusedControl();
  // One redraw after every card has moved, not one per card.
  form_.SetGlobalLock(true);
  const int offset = rows_.RowTops[topRow];
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    TDduiControl &card = *cards_[i];
    card.SetBounds(band_.left + rows_.Places[i].x, band_.top + rows_.Places[i].y - offset,
                   card.Width(), card.Height());
    card.SetVisible(rows_.Shows(int(i), topRow, band_.height()));
  }
  form_.SetGlobalLock(false);
  if (awayFocus_ && awayFocus_->ShowingOnTop() && awayFocus_->EnabledOnTop())
    form_.SetFocusedControl(awayFocus_);
}

} // namespace tarvo::preview
