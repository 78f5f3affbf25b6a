/*
 * Setters store only real changes and then, when a list owns the item, ask it to redraw the row.
 * AddSubItem always notifies. An item not yet added has no owner and tells no one.
 */
#include "DDUIListItem.h"
#include "DDUIListView.h"

namespace tarvo::ddui {

void TDDUILvItem::Changed() {
  if (owner_)
    owner_->ItemChanged(this);
}

void TDDUILvItem::SetCaption(const std::string &caption) {
  if (caption == caption_)
    return;
  caption_ = caption;
  Changed();
}

void TDDUILvItem::SetImageIndex(int index) {
  if (index == imageIndex_)
    return;
  imageIndex_ = index;
  Changed();
}

void TDDUILvItem::SetSelected(bool on) {
  if (on == selected_)
    return;
  selected_ = on;
  Changed();
}

void TDDUILvItem::AddSubItem(const std::string &caption, int imageIndex) {
  subItems_.push_back({caption, imageIndex});
  Changed();
}

} // namespace tarvo::ddui
