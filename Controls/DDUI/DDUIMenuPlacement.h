#pragma once

// Where menu windows go on the screen (screen coordinates, logical pixels).

#include "DDUIType.h"

#include <optional>

namespace tarvo::ddui {

// The top level at a point: to its left when it would pass the work area's right edge, moved
// up to end on the work area's bottom when it would pass it.
TPoint PlaceMenu(TPoint at, TSize size, const TRect &work);

// A submenu beside its parent window (the shadow bands overlap), level with its item, or on the
// parent's left when there is no room on the right. Near the bottom, a second level ends at its
// item's top (centred in the work area if that puts it above the top), a third level ends where
// the second does.
TPoint PlaceSubmenu(const TRect &parent, int itemTop, TSize size, int alphaWidth, const TRect &work,
                    std::optional<TRect> secondLevel);

} // namespace tarvo::ddui
