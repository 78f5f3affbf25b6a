#pragma once

// Where a top-level window goes on the screen (screen coordinates, logical pixels).

#include "DDUIType.h"

namespace tarvo::ddui {

// The window's bounds with its face (the bounds less the shadow band) inside the work area.
// A face that spills over an edge moves in. Larger than the area, a window shrinks to it, but not
// below smallest (bounds size; a fixed layout gives its own size); what still does not fit keeps
// its face's top-left corner, and so its caption, in the area's top-left corner, where the user
// can take it by the caption and move it.
TRect PlaceInWorkArea(const TRect &bounds, const TDduiPadding &shadow, const TRect &work,
                      TSize smallest);

} // namespace tarvo::ddui
