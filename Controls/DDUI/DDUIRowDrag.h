#pragma once

// Dragging a list's selected items to another place. A press on a selected item's text arms the
// drag; moving the pointer a few pixels starts it. While it runs, a translucent picture of up
// to ten of the rows follows the pointer: a stack of cards, each a third of a row lower than
// the one before, the front one with the first row's caption and, when more than ten are
// selected, their count in bold red. Dropping moves the selected items before the item under
// the pointer.

#include "DDUIListItem.h"
#include "DDUISurface.h"
#include "DDUIText.h"

#include <memory>
#include <vector>

namespace tarvo::ddui {

class TDduiRowDrag {
public:
  static constexpr int kStartDistance = 4;
  static constexpr int kMostRowsShown = 10;

  // grab: the press point's offset from the pressed row's top left.
  void Arm(TPoint press, TPoint grab);
  // True when this move starts the drag.
  bool Starts(TPoint pointer) const;
  void Start() { active_ = true; }
  void Move(TPoint pointer) { pointer_ = pointer; }
  void End();
  bool Active() const { return active_; }

  // The rows' look: each row is size (logical), filled with color, its caption in font.
  struct TLook {
    TSize Row;
    TColor Color;
    TDduiFont Font;
    int MarginText;
    double Scale;
  };
  void MakePicture(const std::vector<const TDDUILvItem *> &selected, const TLook &look);
  // Where the picture lies, in the list's coordinates.
  TRect PictureRect() const;
  void Draw(TDduiSurface &surface) const;

private:
  TPoint press_, grab_, pointer_;
  bool armed_ = false;
  bool active_ = false;
  TDduiSurface picture_;
  TSize pictureSize_; // logical
};

// Moves the selected items, keeping their order, before target, or after the last item when
// target is none. A selected target gives way to the first unselected item after it.
void MoveSelectedBefore(std::vector<std::unique_ptr<TDDUILvItem>> &items,
                        const TDDUILvItem *target);

} // namespace tarvo::ddui
