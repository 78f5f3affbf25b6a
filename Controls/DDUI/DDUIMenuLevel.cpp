/*
 * Looks up items by pointer, tests for scroll room and clears the marks of one open menu level.
 */
#include "DDUIMenuLevel.h"

#include <algorithm>

namespace tarvo::ddui {

int TMenuLevel::IndexOf(const TDDUIMenuItem *item) const {
  const auto at = std::find(Items.begin(), Items.end(), item);
  return at == Items.end() ? -1 : int(at - Items.begin());
}

bool TMenuLevel::CanScroll(TMenuScrollButton direction) const {
  if (!Scrolls)
    return false;
  if (direction == TMenuScrollButton::Up)
    return Offset > 0;
  // Down needs items past the shown ones: 10 items, Offset 3 and ShownCount 7 give 3 + 7 = 10, so
  // there is no room.
  return direction == TMenuScrollButton::Down && Offset + ShownCount < int(Items.size());
}

void TMenuLevel::ClearMarks() {
  Hot = Pressed = Open = nullptr;
  HotButton = PressedButton = TMenuScrollButton::None;
}

} // namespace tarvo::ddui
