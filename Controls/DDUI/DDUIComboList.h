#pragma once

// The drop-down window of a combo box: a skinned popup above the combo's window that never takes
// the focus, filled by one control that draws the rows and answers the pointer.

#include "DDUIForm.h"

namespace tarvo::ddui {

class TDDUICombobox;
class TDDUICboxItem;
class TDDUIScrollBar;

// The rows of the list; points are in the list window's coordinates.
class TDDUIComboRows : public TDduiParentControl {
public:
  TDDUIComboRows(TDduiControl *parent, TDDUICombobox &combo);
  // The row rectangle of the i-th shown row counted from the first shown entry.
  TRect RowRect(int row) const;
  // The shown entry under a point, or none.
  TDDUICboxItem *ItemAt(int x, int y) const;
  // The check box of a row (empty without check boxes), and the entry whose check box is under
  // a point.
  TRect CheckBoxRect(const TRect &row) const;
  TDDUICboxItem *CheckAt(int x, int y) const;
  TDDUICboxItem *HotCheck() const { return hotCheck_; }
  // The scroll bar beside the rows while the entries do not all fit and the combo box has a bar
  // skin; none before it is first needed.
  TDDUIScrollBar *Bar() const { return bar_; }
  bool BarShowing() const;
  // Shows, places and ranges the bar for the entries (after the rows take their size).
  void UpdateBar();
  // The bar follows the first shown entry.
  void SyncBar();
  // The list closed: hovered and pressed entries are forgotten.
  void ForgetMarks();

  void DrawTo(TDduiSurface &surface) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool MouseWheel(int delta, TShiftState shift, int x, int y) override;

private:
  void DrawRow(TDduiSurface &surface, TDDUICboxItem *item, const TRect &row);
  int DrawCheckBox(TDduiSurface &surface, TDDUICboxItem *item, const TRect &row, TPoint origin);
  void SetHotCheck(TDDUICboxItem *item);

  TDDUICombobox &combo_;
  TDDUICboxItem *pressedItem_ = nullptr;
  TDDUICboxItem *hotCheck_ = nullptr, *pressedCheck_ = nullptr;
  TDDUIScrollBar *bar_ = nullptr;
};

class TDDUIListForm : public TDDUIForm {
public:
  explicit TDDUIListForm(TDDUICombobox &combo);
  TDDUIComboRows *Rows() const { return rows_; }
  // Takes the combo's skin and the given size.
  void Prepare(int width, int height);

private:
  TDDUICombobox &combo_;
  TDDUIComboRows *rows_;
  bool skinTaken_ = false;
};

} // namespace tarvo::ddui
