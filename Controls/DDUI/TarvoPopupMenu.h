#pragma once

// A skinned popup menu of up to three levels, each in a layered popup window above its owner
// form that never takes the focus: while it shows, the owner's keys come to the menu first, and
// a press anywhere in the owner or the owner losing the focus closes it.

#include "DDUIImageList.h"
#include "DDUIMenuItem.h"
#include "DDUIMenuLevel.h"
#include "DDUIText.h"
#include "core/PngImage.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo::platform {
class Timer;
}

namespace tarvo::ddui {

class TDDUIForm;
class TDduiControl;

class TTarvoPopupMenu {
public:
  static constexpr int kLevels = TDDUIMenuItem::kMaxLevel + 1;

  TTarvoPopupMenu();
  virtual ~TTarvoPopupMenu();
  TTarvoPopupMenu(const TTarvoPopupMenu &) = delete;
  TTarvoPopupMenu &operator=(const TTarvoPopupMenu &) = delete;

  // The form the menu pops up over; the application's main form when none.
  TDDUIForm *AssociateForm = nullptr;
  int Alpha = 255;
  int AlphaWidth = 4; // the shadow band
  int MenuBarWidth = 16;
  TDduiFont FontNormal, FontOver, FontDown, FontDisable, FontSelect;
  TPngImage ImgBack;
  TDduiPadding ImgSplit{8, 8, 16, 25};
  TPngImage ImgItem;
  TDduiPadding ItemSplit{4, 0, 8, 0};
  int ItemStateCount = 3; // normal, over, down
  int ItemHeight = 23;
  TPngImage ImgLine;
  int MinWidth = 160;
  int MarginText = 2;
  TPngImage ImgSubArrow;
  int SubArrowStateCount = 3;
  TPngImage ImgCheck, ImgRadio;
  int CheckRadioStateCount = 2; // enabled, disabled
  TPngImage ImgBtnUpDown;       // up and down buttons in three states each
  // A side bar down the left of each level: ImgBar stretched top to bottom, ImgBarLogo at its
  // foot and ImgBarCaption (upright lettering) above the logo.
  bool HaveBar = false;
  TPngImage ImgBar, ImgBarLogo, ImgBarCaption;
  const TDDUIImageList *ImageList = nullptr;
  std::intptr_t Tag = 0;

  std::function<void(TTarvoPopupMenu *sender)> OnPopup;
  std::function<void(TTarvoPopupMenu *sender, bool &canShow)> OnBeforPopup;
  std::function<void(TTarvoPopupMenu *sender, bool isNormalClose)> OnMenuClose;
  std::function<void(TTarvoPopupMenu *sender, TDDUIMenuItem *item)> OnSubMenuShow, OnLastMenuShow;

  // Items. The menu owns them and their children.
  TDDUIMenuItem *AddItem(std::unique_ptr<TDDUIMenuItem> item);
  TDDUIMenuItem *AddItem(const std::string &caption, TDDUIMenuItem::TClickEvent onClick = {});
  // Refused while the menu shows.
  void ClearItems();
  int Count() const { return int(items_.size()); }
  TDDUIMenuItem *Items(int index) const { return items_.at(std::size_t(index)).get(); }

  // Shows the menu at a screen point over AssociateForm (or the main form).
  void Popup(int x, int y);
  // Over the control's window, at a point in the control's coordinates.
  void PopupAt(TDduiControl &control, TPoint point);
  // Under the control's bottom-left corner.
  void PopupUnder(TDduiControl &control);
  void CloseMenu(bool normal);
  // A menu opened by a key highlights its first item, so that Enter and the arrows start there.
  void HighlightFirstItem();
  bool Showing() const { return showing_; }
  // The first enabled, visible top-level item whose shortcut this is closes the menu and is
  // clicked; true when one was. Children are not searched.
  bool HandleShortCut(TShiftState shift, int key);
  // Keys while the menu shows: arrows, Home/End, Enter/Space, Escape. True when used.
  bool KeyDown(int key, TShiftState shift);

  // The open levels, for the windows that draw them and for tests.
  int Depth() const { return depth_; }
  const TMenuLevel &Level(int index) const { return levels_.at(std::size_t(index)); }
  TDPMenuForm *LevelForm(int index) const;
  int ItemRowHeight(const TDDUIMenuItem &item) const;
  // Columns of an item row: check mark (or the bar width without a check picture), glyph,
  // submenu arrow; and the width its shortcut text takes.
  int LeftColumn() const;
  int GlyphColumn() const;
  int ArrowColumn() const;
  int ShortCutWidth(const TDDUIMenuItem &item) const;
  TSize ScrollButtonSize() const;
  // The side bar's width; 0 without one.
  int BarWidth() const;
  // Scrolls an open level by whole items (negative: up) within its range.
  void ScrollLevel(int index, int items);

  // The pointer over a level's window (points in that window).
  void LevelMouseMove(int index, TPoint p);
  void LevelMouseLeave(int index);
  void LevelMouseDown(int index, TMouseButton button, TPoint p);
  void LevelMouseUp(int index, TMouseButton button, TPoint p);
  void LevelMouseWheel(int delta);

  // An item's caption, marks or shortcut changed: redraw the level that shows it.
  void ItemChanged(TDDUIMenuItem *item);

protected:
  // Item events of the newer component; true from a pointer hook stops the menu's own handling.
  virtual bool ItemMouseMove(TDDUIMenuItem *, TPoint) { return false; }
  virtual bool ItemMouseDown(TDDUIMenuItem *, TPoint) { return false; }
  virtual bool ItemMouseUp(TDDUIMenuItem *, TPoint) { return false; }
  // True when an event fired.
  virtual bool ItemRightClick(int /*level*/, TDDUIMenuItem *) { return false; }

public:
  // Called after each item is drawn.
  virtual void AfterDrawItem(TDduiSurface &, TDDUIMenuItem *) {}

private:
  TDDUIForm *OwnerForm() const;
  void PopupOver(TDDUIForm &owner, TPoint screen);
  TMenuLevel &LevelAt(int index) { return levels_.at(std::size_t(index)); }
  void OpenLevel(int index, TDDUIMenuItem *owner, const std::vector<TDDUIMenuItem *> &items);
  void Measure(TMenuLevel &level) const;
  int ItemWidth(const TDDUIMenuItem &item) const;
  void Layout(TMenuLevel &level) const;
  TPoint SubmenuPlace(int index) const;
  void ShowLevel(int index, TPoint topLeft);
  void CloseLevelsFrom(int index);
  void Redraw(int index);
  void SetHot(int index, TDDUIMenuItem *item, bool openSubmenu);
  void OpenSubmenu(int index, TDDUIMenuItem *item);
  int ActiveLevel() const;
  void MoveHot(int index, int from, int step);
  void PageHot(int index, int from, int step);
  void HighlightByKey(int index, TDDUIMenuItem *item);
  void ScrollIntoView(int index, const TDDUIMenuItem *item);
  void EnterSubmenu(int index);
  void Click(TDDUIMenuItem *item);
  TDDUIMenuItem *ItemAt(const TMenuLevel &level, TPoint p) const;
  TMenuScrollButton ButtonAt(const TMenuLevel &level, TPoint p) const;
  void RepeatScroll();

  std::vector<std::unique_ptr<TDDUIMenuItem>> items_;
  std::array<TMenuLevel, kLevels> levels_;
  int depth_ = 0; // open levels
  bool showing_ = false;
  // A right-click event fired during this showing: its handler may open a window of its own,
  // which must not close the menu by taking the focus.
  bool rightClickFired_ = false;
  TDDUIForm *owner_ = nullptr; // the form the menu shows over
  int repeatLevel_ = -1;
  std::unique_ptr<platform::Timer> repeat_;
};

} // namespace tarvo::ddui
