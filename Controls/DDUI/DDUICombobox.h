#pragma once

// A drop-down list: a box showing the current entry's caption with a drop button, and a list
// of entries in a popup window of its own (TDDUIListForm) that never takes the keyboard focus.
//
// Keys (the box has the focus):   closed                      open
//   F4, Alt+Down                  open                        close
//   Up/Down, Home/End             change the current entry    move the highlight
//   PageUp/PageDown               change by a page            move the highlight by a page
//   Enter                         (left to the window)        choose the highlight, close
//   Escape                        (left to the window)        close
// The list also closes on a press anywhere else in the window and when the window loses the
// focus.

#include "DDUICore.h"
#include "DDUIImage.h"
#include "DDUIImageList.h"
#include "DDUIScrollBarRes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::ddui {

class TDDUICombobox;
class TDDUIListForm;

class TDDUICboxItem {
public:
  std::string Caption;
  std::string Value; // a second text for the application
  int ImageIndex = -1;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  TRect RowRect{-1, -1, -1, -1}; // in the list window, once drawn
  // Replaces the default drawing of the entry's row.
  std::function<void(TDduiSurface &canvas, TDDUICboxItem *item)> OnDraw;
  std::function<void(TDDUICboxItem *item)> OnClick;
  TDDUICombobox *Owner() const { return owner_; }

private:
  friend class TDDUICombobox;
  TDDUICombobox *owner_ = nullptr;
};

class TDDUICombobox : public TDduiParentControl {
public:
  using TItemEvent = std::function<void(TDDUICombobox *sender, TDDUICboxItem *item)>;

  explicit TDDUICombobox(TDduiControl *parent = nullptr);
  ~TDDUICombobox() override;

  // Entries, owned by the box.
  TDDUICboxItem *NewItem(const std::string &caption = {});
  void AddItem(TDDUICboxItem *item);
  void ClearItems();
  int Count() const { return int(items_.size()); }
  TDDUICboxItem *Items(int index) const;
  // -1 forgets the current entry and keeps the text; an index past the last entry is ignored.
  int index() const;
  void SetIndex(int index);
  const std::string &Text() const { return text_; }
  void SetText(const std::string &text);

  // Opens the list, or closes it when open.
  void DropDown();
  void CloseUp();
  bool DroppedDown() const;
  bool OpenedAbove() const { return openedAbove_; }
  TDDUIListForm *ListForm() const { return list_.get(); }

  // The box.
  void SetImgBox(const TPngImage &strip);
  int BoxStateCount = 4; // normal, hovered, pressed, disabled
  TDduiPadding Boxsplit;
  void SetImgBtn(const TPngImage &strip);
  int BtnStateCount = 4;
  int BtnOffSet = 0;
  TColor Color = clWhite;
  TColor FontColorNormal = clBlack, FontColorOver = 0xFF0000, FontColorDown = 0x800000,
         FontColorDisable = 0x808080;
  int ImgIndex = -1; // the glyph before the text; -1: the current entry's
  TDDUIImageList *Imagelist = nullptr;
  TRect ButtonRect() const; // in the control's coordinates

  // The list.
  TPngImage ImgForm;
  TDduiPadding Formsplit;
  int AlphaWidth = 2;
  int ShowitemCount = 8;
  void SetImgitem(const TPngImage &strip);
  TDduiPadding itemsplit;
  int ItemStateCount = 4; // 1: one picture; 2: normal and selected
  TColor FontItemColorNormal = 0x383838, FontItemColorOver = clWhite, FontItemColorDown = clWhite,
         FontItemColorDisable = 0x808080;
  int RowHeight() const { return rowHeight_; }
  // The skin of the list's scroll bar, shown when more entries than ShowitemCount are visible;
  // without a thumb picture there is no bar (the wheel and the keys still scroll).
  TDDUIScrollBarRes VerScrollRes;

  TItemEvent OnChange, OnItemClick;
  TNotifyEvent OnbtnClick, OnGetFocus, OnLostFocus;

  // The list's state, shown by the list window.
  int FirstShown() const { return firstShown_; }
  TDDUICboxItem *HotItem() const { return hot_; }
  TDDUICboxItem *CurrentItem() const { return current_; }
  // Entries the list shows, in order.
  std::vector<TDDUICboxItem *> ShownItems() const;
  void SetHotItem(TDDUICboxItem *item);
  void ScrollList(int rows);
  void ChooseItem(TDDUICboxItem *item);
  const std::vector<TPngImage> &ItemFrames() const { return itemFrames_; }

  void DrawTo(TDduiSurface &surface) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool KeyDown(int key, TShiftState shift) override;
  bool MouseWheel(int delta, TShiftState shift, int x, int y) override;
  void FocusChanged(bool focused) override;

protected:
  void Resized() override;

private:
  void PrepareBox();
  void PlaceList();
  void RefreshList();
  void ShowHot(int shownIndex);
  void SetFirstShown(int first);
  bool MoveHighlight(int key);
  bool StepCurrent(int key);
  int StepTarget(int key, int from, int count) const;
  void SetBtnHovered(bool on);
  TColor TextColor() const;

  std::vector<std::unique_ptr<TDDUICboxItem>> items_;
  TDDUICboxItem *current_ = nullptr;
  TDDUICboxItem *hot_ = nullptr;
  std::string text_;
  int firstShown_ = 0;
  int rowHeight_ = 22;
  bool btnHovered_ = false, btnPressed_ = false;
  bool openedAbove_ = false;
  std::unique_ptr<TDDUIListForm> list_;

  TPngImage imgBox_, imgBtn_, imgItem_;
  std::vector<TPngImage> boxFrames_, btnFrames_, itemFrames_;
};

} // namespace tarvo::ddui
