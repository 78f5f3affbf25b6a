/*
 * Wraps a hosted horizontal bar whose position is the offset negated. The list calls Fit whenever
 * it settles its bars and ScrollTo for keys, while the bar's own moves set the offset through
 * OnScroll. sync_ is raised around each change the wrapper makes to the bar, so the bar's repaint
 * requests are dropped then. Its own moves still invalidate the list.
 */
#include "DDUIListHorScroll.h"
#include "DDUIScrollBar.h"

#include <algorithm>

namespace tarvo::ddui {

namespace {

// A wheel step or an arrow click moves the columns by this much.
constexpr int kSmallStep = 20;

} // namespace

TDduiListHorScroll::TDduiListHorScroll(TDduiControl &list)
    : list_(list), bar_(new TDDUIScrollBar(&list)) {
  bar_->SetBounds(0, 0, 200, 15);
  bar_->SetBarKind(TScrollBarKind::skHor);
  bar_->Hosted = true;
  bar_->SuppressDrawing = true;
  bar_->SmallChange = kSmallStep;
  bar_->SetVisible(false);
  bar_->OnScroll = [this](TDDUIScrollBar *, int &pos) {
    if (pos != -offset_) {
      offset_ = -pos;
      list_.Invalidate();
    }
  };
  bar_->OnNeedRepaint = [this](TDduiControl *) {
    if (!sync_)
      list_.Invalidate();
  };
}

int TDduiListHorScroll::LastPosition() const {
  // Example: columns 500 wide seen through 300 give 200, so the offset runs from -200 to 0.
  return std::max(0, contentWidth_ - viewWidth_);
}

bool TDduiListHorScroll::Showing() const {
  return bar_->Visible();
}

int TDduiListHorScroll::BarHeight() const {
  return bar_->Height();
}

void TDduiListHorScroll::SetSkin(const TDDUIScrollBarRes &res) {
  sync_ = true;
  bar_->SetScrollRes(res);
  sync_ = false;
}

void TDduiListHorScroll::Fit(bool show, const TRect &place, int contentWidth, int viewWidth) {
  sync_ = true;
  if (show) {
    bar_->SetBounds(place.left, place.top, place.width(), place.height());
    contentWidth_ = contentWidth;
    viewWidth_ = viewWidth;
    bar_->SetRange(0, contentWidth - 1, viewWidth);
    // Narrower columns or a wider view pull a deep offset back into range.
    offset_ = std::clamp(offset_, -LastPosition(), 0);
    bar_->SetPosition(-offset_);
    bar_->SetVisible(true);
  } else {
    bar_->SetVisible(false);
    offset_ = 0;
  }
  sync_ = false;
}

bool TDduiListHorScroll::ScrollTo(int offset) {
  if (!Showing())
    return false;
  offset = std::clamp(offset, -LastPosition(), 0);
  if (offset == offset_)
    return false;
  offset_ = offset;
  sync_ = true;
  bar_->SetPosition(-offset);
  sync_ = false;
  list_.Invalidate();
  return true;
}

} // namespace tarvo::ddui
