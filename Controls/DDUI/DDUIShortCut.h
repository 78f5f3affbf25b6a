#pragma once

// A key with the modifier keys held, as a menu item shows and matches it.

#include "DDUIType.h"

#include <string>

namespace tarvo::ddui {

struct TShortCut {
  int Key = 0;           // platform key code; 0 for none
  TShiftState Shift = 0; // modShift, modCtrl and modAlt only

  bool Empty() const { return Key == 0; }
  // The key event is exactly this shortcut; mouse buttons held do not count.
  bool Matches(int key, TShiftState shift) const;
  friend bool operator==(const TShortCut &, const TShortCut &) = default;
};

// The keys that open the menu of what has the keyboard: the Menu key, or Shift+F10.
bool IsContextMenuKey(int key, TShiftState shift);

// "Ctrl+Shift+O", "F5", "Del"; empty for none.
std::string ShortCutText(const TShortCut &shortCut);

} // namespace tarvo::ddui
