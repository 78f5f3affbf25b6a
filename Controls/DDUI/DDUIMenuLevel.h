#pragma once

// One open level of a popup menu (the menu, a submenu, a sub-submenu): its window, the items it
// shows, how far it is scrolled, and the marks the pointer and the keys set.

#include "DDUIType.h"

#include <memory>
#include <vector>

namespace tarvo::ddui {

class TDDUIMenuItem;
class TDPMenuForm;

enum class TMenuScrollButton { None, Up, Down };

struct TMenuLevel {
  std::unique_ptr<TDPMenuForm> Form;
  TDDUIMenuItem *Owner = nullptr;     // the item whose submenu this is; none at the top
  std::vector<TDDUIMenuItem *> Items; // the visible items, in order
  TSize Size;
  bool Scrolls = false; // taller than the work area: shown between two scroll buttons
  int Offset = 0;       // the first shown item
  int ShownCount = 0;   // items shown from Offset on
  TRect UpButton, DownButton;
  TDDUIMenuItem *Hot = nullptr;
  TDDUIMenuItem *Pressed = nullptr;
  TDDUIMenuItem *Open = nullptr; // the item whose submenu is open
  TMenuScrollButton HotButton = TMenuScrollButton::None;
  TMenuScrollButton PressedButton = TMenuScrollButton::None;

  int IndexOf(const TDDUIMenuItem *item) const;
  // Room to scroll in that direction.
  bool CanScroll(TMenuScrollButton direction) const;
  void ClearMarks();
};

} // namespace tarvo::ddui
