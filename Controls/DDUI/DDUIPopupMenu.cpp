/*
 * Routes the menu's item pointer events, item right clicks and after-draw calls to assignable
 * handlers. A pointer hook answers the handler's Handled flag, which is false when no handler is
 * set.
 */
#include "DDUIPopupMenu.h"

namespace tarvo::ddui {

bool TDDUIPopupMenu::Ask(const TItemMouseEvent &event, TDDUIMenuItem *item, TPoint p) {
  bool handled = false;
  if (event)
    event(this, item, p.x, p.y, handled);
  return handled;
}

bool TDDUIPopupMenu::ItemMouseMove(TDDUIMenuItem *item, TPoint p) {
  return Ask(OnItemMouseMove, item, p);
}

bool TDDUIPopupMenu::ItemMouseDown(TDDUIMenuItem *item, TPoint p) {
  return Ask(OnItemMouseDown, item, p);
}

bool TDDUIPopupMenu::ItemMouseUp(TDDUIMenuItem *item, TPoint p) {
  return Ask(OnItemMouseUP, item, p);
}

bool TDDUIPopupMenu::ItemRightClick(int level, TDDUIMenuItem *item) {
  // Level 0 is the top menu and 1 a submenu; any other level, deeper or negative, goes to the last
  // handler. The answer tells only whether that handler exists.
  const TItemEvent &event = level == 0   ? OnMenuItemRightClick
                            : level == 1 ? OnSubMenuItemRightClick
                                         : OnLastMenuItemRightClick;
  if (event)
    event(this, item);
  return bool(event);
}

void TDDUIPopupMenu::AfterDrawItem(TDduiSurface &surface, TDDUIMenuItem *item) {
  if (OnAfterDrawItem)
    OnAfterDrawItem(surface, item);
}

} // namespace tarvo::ddui
