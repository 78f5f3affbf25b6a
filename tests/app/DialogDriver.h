#pragma once
// Drives a shown dialog as a user would: real pointer events on its window and on the popup
// windows of its drop-down lists.

#include "Controls/DDUI/DDUIComboList.h"
#include "Controls/DDUI/DDUICombobox.h"
#include "Controls/DDUI/DDUIForm.h"
#include "platform/SyntheticInput.h"

#include <gtest/gtest.h>

namespace tarvo::test {

class DialogDriver {
public:
  explicit DialogDriver(ddui::TDDUIForm &form) : form_(form) {}

  // The middle of a control, in window coordinates.
  static platform::Point Centre(const ddui::TDduiControl *control) {
    return control->ToTopLayer({control->Width() / 2, control->Height() / 2});
  }
  void Click(const ddui::TDduiControl *control) { ClickAt(Centre(control)); }
  void ClickAt(platform::Point p, unsigned held = 0) {
    platform::sendMouseMove(form_.Window(), p, held);
    platform::sendMousePress(form_.Window(), p);
    platform::sendMouseRelease(form_.Window(), p);
  }
  // Opens the list and clicks the entry (one of the first shown rows).
  void Choose(ddui::TDDUICombobox *combo, int entry) {
    Click(combo);
    ASSERT_TRUE(combo->DroppedDown()) << combo->Name;
    ASSERT_LT(entry, combo->ShowitemCount) << combo->Name;
    const ddui::TRect r = combo->ListForm()->Rows()->RowRect(entry - combo->FirstShown());
    const platform::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    platform::Window &list = combo->ListForm()->Window();
    platform::sendMouseMove(list, p);
    platform::sendMousePress(list, p);
    platform::sendMouseRelease(list, p);
    ASSERT_FALSE(combo->DroppedDown()) << combo->Name;
  }

private:
  ddui::TDDUIForm &form_;
};

} // namespace tarvo::test
