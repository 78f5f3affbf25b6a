#pragma once

// The check boxes of a list's items: four looks cut from one strip (unchecked, checked, and the
// two under the pointer), and which item's box the pointer is over or has pressed.

#include "DDUISurface.h"

#include "core/PngImage.h"

namespace tarvo::ddui {

class TDDUILvItem;

class TDduiListCheckBoxes {
public:
  // Cuts the looks; a strip of any other number of frames gives no boxes.
  void Prepare(const TPngImage &strip, int stateCount);
  bool Empty() const { return frames_[0].Empty(); }
  // The logical size of one box.
  TSize Size() const;
  // The box with its top left at (left, top).
  TRect BoxAt(int left, int top) const;
  void Draw(TDduiSurface &surface, const TRect &box, bool checked, bool hovered) const;

  // Owned by the list, which forgets an item here when it goes.
  TDDUILvItem *Hovered = nullptr;
  TDDUILvItem *Pressed = nullptr;

private:
  TPngImage frames_[4];
};

} // namespace tarvo::ddui
