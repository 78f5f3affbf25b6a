#pragma once

// The order in which Tab visits the children of one control.

#include "DDUICore.h"

#include <vector>

namespace tarvo::ddui {

// Children with a TabOrder (>= 0) first, by it; the rest in reading order: row by row from the
// top, each row from left to right. A control starts a row, and every later control whose
// middle lies above that control's bottom joins it, so that a box and the buttons beside it,
// aligned to their middles rather than their tops, form one row.
std::vector<TDduiControl *> FocusOrder(const TDduiControl *parent);

} // namespace tarvo::ddui
