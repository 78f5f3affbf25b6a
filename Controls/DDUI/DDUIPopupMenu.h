#pragma once

// The popup menu the application's windows use: the skinned menu with events for the pointer
// on its items and for drawing them.

#include "TarvoPopupMenu.h"

namespace tarvo::ddui {

class TDDUIPopupMenu : public TTarvoPopupMenu {
public:
  // Set Handled to stop the menu's own handling of the event.
  using TItemMouseEvent =
      std::function<void(TDDUIPopupMenu *sender, TDDUIMenuItem *item, int x, int y, bool &handled)>;
  using TItemEvent = std::function<void(TDDUIPopupMenu *sender, TDDUIMenuItem *item)>;

  TItemMouseEvent OnItemMouseMove, OnItemMouseDown, OnItemMouseUP;
  // A right click on an item of the top level, a submenu, a sub-submenu.
  TItemEvent OnMenuItemRightClick, OnSubMenuItemRightClick, OnLastMenuItemRightClick;
  std::function<void(TDduiSurface &canvas, TDDUIMenuItem *item)> OnAfterDrawItem;

  void AfterDrawItem(TDduiSurface &surface, TDDUIMenuItem *item) override;

protected:
  bool ItemMouseMove(TDDUIMenuItem *item, TPoint p) override;
  bool ItemMouseDown(TDDUIMenuItem *item, TPoint p) override;
  bool ItemMouseUp(TDDUIMenuItem *item, TPoint p) override;
  bool ItemRightClick(int level, TDDUIMenuItem *item) override;

private:
  bool Ask(const TItemMouseEvent &event, TDDUIMenuItem *item, TPoint p);
};

} // namespace tarvo::ddui
