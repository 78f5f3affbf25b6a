#pragma once

// The box that edits a list item's caption in place: an edit box laid over the item's text,
// holding the caption all selected. Enter, or the focus going elsewhere, ends the edit keeping
// the text; Escape ends it dropping the text. The list decides what the text becomes.

#include "DDUIEdit.h"

#include <functional>

namespace tarvo::ddui {

class TDduiListEditor : public TDDUIEdit {
public:
  explicit TDduiListEditor(TDduiControl *list);

  // Shows the box at rect (the list's coordinates) with the text, all selected, and focused.
  void Open(const TRect &rect, const std::string &text);
  // Hides the box; OnClose tells whether the text was kept.
  void Close(bool keep);
  std::function<void(bool keep)> OnClose;

  void DrawTo(TDduiSurface &surface) override;
  bool KeyDown(int key, TShiftState shift) override;
  void FocusChanged(bool focused) override;

private:
  bool open_ = false;
};

} // namespace tarvo::ddui
