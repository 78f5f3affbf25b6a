/*
 * Computes where menu windows go and pulls them back inside the work area.
 */
#include "DDUIMenuPlacement.h"

namespace tarvo::ddui {

TPoint PlaceMenu(TPoint at, TSize size, const TRect &work) {
  TPoint p = at;
  if (p.y + size.height > work.bottom)
    p.y = work.bottom - size.height;
  if (p.x + size.width > work.right)
    p.x -= size.width;
  return p;
}

TPoint PlaceSubmenu(const TRect &parent, int itemTop, TSize size, int alphaWidth, const TRect &work,
                    std::optional<TRect> secondLevel) {
  // Starting alphaWidth inside the parent's right edge makes the two shadow bands overlap.
  TPoint p{parent.right - alphaWidth, parent.top + itemTop};
  if (p.x + size.width > work.right)
    p.x = parent.left + alphaWidth - size.width;
  if (p.y + size.height <= work.bottom)
    return p;
  if (secondLevel) {
    p.y = secondLevel->bottom - size.height;
    return p;
  }
  p.y = parent.top + itemTop - size.height;
  if (p.y < work.top)
    p.y = work.top + (work.height() - size.height) / 2;
  return p;
}

} // namespace tarvo::ddui
