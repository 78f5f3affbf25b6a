#pragma once

// The hint a list shows for a text it had to cut: the whole text at the pointer while the
// pointer stays on it. The control's own hint is kept aside meanwhile and comes back after.

#include "DDUIText.h"

#include <string>

namespace tarvo::ddui {

class TDduiControl;
class TDDUILvItem;

// The whole text under the point when the list had to cut it, empty when it fits: in report
// style the caption (wider than its text rectangle) or a truncated sub-item, in the other
// styles a caption wider than its row.
std::string CutTextAt(const TDDUILvItem &item, TPoint p, bool report, const TDduiFont &font);

class TDduiListHint {
public:
  // Shows text at point (the control's coordinates); the same text again stays where it is.
  void ShowAt(TDduiControl &control, const std::string &text, TPoint point);
  // Withdraws a hint shown by ShowAt (any hint of the window when forced) and gives the control
  // its own hint back.
  void Cancel(TDduiControl &control, bool force);
  bool Showing() const { return showing_; }

private:
  bool showing_ = false;
  std::string shown_;
  std::string saved_; // the control's own hint
};

} // namespace tarvo::ddui
