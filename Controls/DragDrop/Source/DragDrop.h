#pragma once

// What every drag-and-drop component shares: the drop effects it offers and its on/off switch.

#include "Controls/DDUI/DDUIType.h"

#include <string>

namespace tarvo::ddui {

// Drop effects as numbers the handlers see and may change: 0 refuses.
inline constexpr int DROPEFFECT_NONE = 0;
inline constexpr int DROPEFFECT_COPY = 1;
inline constexpr int DROPEFFECT_MOVE = 2;
inline constexpr int DROPEFFECT_LINK = 4;

// The effects a component offers, or-ed; each has the value of its drop effect.
enum TDragType : unsigned {
  dtCopy = DROPEFFECT_COPY,
  dtMove = DROPEFFECT_MOVE,
  dtLink = DROPEFFECT_LINK
};
using TDragTypes = unsigned;

class TDragDropComponent {
public:
  TDragDropComponent() = default;
  virtual ~TDragDropComponent() = default;
  TDragDropComponent(const TDragDropComponent &) = delete;
  TDragDropComponent &operator=(const TDragDropComponent &) = delete;

  std::string Name;
  bool Enabled = true;
  TDragTypes DragTypes = dtCopy;
};

// The effect for the keys held among the allowed ones: Ctrl and Shift link, Ctrl alone copies,
// anything else moves; when that one is not allowed, the first allowed of copy, move and link.
int ChooseDropEffect(TShiftState shift, unsigned allowed);

} // namespace tarvo::ddui
