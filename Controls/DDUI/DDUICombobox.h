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
//   Space                         -                           toggle the highlight's check box
//   a character (CanInput)        open the editor with it     -
// The list also closes on a press anywhere else in the window and when the window loses the
// focus; a press on a box whose text may be typed closes it too, unless on the drop button.
//
// Pointer on the box (parts: drop button, extra button, the rest):
//   press on a button             marks that button pressed
//   release on the extra button   OnExtraBtnClick when still over it
//   release on the drop button    OnbtnClick and open or close when over the box
//   press elsewhere               with CanInput: opens the inner editor over the text
//   release elsewhere             without CanInput: open or close

#include "DDUICore.h"
#include "DDUIEdit.h"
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
  TRect RowRect{-1, -1, -1, -1};   // in the list window, once drawn
  TRect CheckRect{-1, -1, -1, -1}; // in the list window, once drawn with a check box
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
  // Rectangles in the control's coordinates; the extra button's is empty without one.
  TRect ButtonRect() const;
  TRect ExtraButtonRect() const;
  // Where the glyph and the text go: between the left edge (or a left extra button) and the
  // drop button (or a right extra button).
  TRect TextRect() const;

  // A second button beside the text (ExtraBtnLeft: at the left edge), cut like the drop button.
  bool ExtraBtn = false;
  void SetImgExtraBtn(const TPngImage &strip);
  bool ExtraBtnLeft = false;
  // Shown while the pointer is over the extra button.
  std::string ExtraBtnHint;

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
  // A check box before each entry's caption: frames unchecked, checked, unchecked hovered and
  // checked hovered; with any other CheckStateCount there are none.
  bool ShowCheckBox = false;
  void SetImgCheck(const TPngImage &strip);
  int CheckStateCount = 4;
  const std::vector<TPngImage> &CheckFrames() const { return checkFrames_; }
  bool ShowsCheckBoxes() const { return ShowCheckBox && !checkFrames_.empty(); }

  // Typed text: a press on the box opens an edit box over the text, with ImgEditInput as its
  // caret; what is typed becomes Text.
  bool CanInput = false;
  TPngImage ImgEditInput;
  TColor EditSelColor = 0x00FFFF;
  int OutWidth = 2;
  // The inner editor, once first opened.
  TDDUIEdit *InnerEdit() const { return edit_; }
  bool Editing() const { return edit_ && edit_->Visible(); }

  TItemEvent OnChange, OnItemClick, OnItemCheck;
  TNotifyEvent OnbtnClick, OnExtraBtnClick, OnGetFocus, OnLostFocus;
  // The inner editor's keys.
  TDDUIEdit::TKeyUpEvent OnEditkeyUp;
  TDDUIEdit::TKeyPressEvent OnKeyPress;

  // The list's state, shown by the list window.
  int FirstShown() const { return firstShown_; }
  TDDUICboxItem *HotItem() const { return hot_; }
  TDDUICboxItem *CurrentItem() const { return current_; }
  // Entries the list shows, in order.
  std::vector<TDDUICboxItem *> ShownItems() const;
  void SetHotItem(TDDUICboxItem *item);
  void ScrollList(int rows);
  void ChooseItem(TDDUICboxItem *item);
  void ToggleCheck(TDDUICboxItem *item);
  const std::vector<TPngImage> &ItemFrames() const { return itemFrames_; }

  void DrawTo(TDduiSurface &surface) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool KeyDown(int key, TShiftState shift) override;
  bool KeyPress(const std::string &text) override;
  bool MouseWheel(int delta, TShiftState shift, int x, int y) override;
  void FocusChanged(bool focused) override;

protected:
  void Resized() override;

private:
  enum class TPart { None, DropBtn, ExtraBtn };

  TPart PartAt(int x, int y) const;
  void SetHoveredPart(TPart part, TPoint at);
  void ShowPartHint(TPart part, TPoint at);
  void OpenEditor();
  void CreateEditor();
  void EditorLostFocus();
  bool FocusWithin() const;
  int Glyph() const;
  int CaptionLeft() const;
  void PrepareBox();
  void PlaceList();
  void RefreshList();
  void ShowHot(int shownIndex);
  void SetFirstShown(int first);
  bool MoveHighlight(int key);
  bool StepCurrent(int key);
  int StepTarget(int key, int from, int count) const;
  TColor TextColor() const;
  void DrawButtons(TDduiSurface &surface, const TRect &r, bool enabled);

  std::vector<std::unique_ptr<TDDUICboxItem>> items_;
  TDDUICboxItem *current_ = nullptr;
  TDDUICboxItem *hot_ = nullptr;
  std::string text_;
  int firstShown_ = 0;
  int rowHeight_ = 22;
  TPart hoveredPart_ = TPart::None, pressedPart_ = TPart::None;
  bool openedAbove_ = false;
  std::unique_ptr<TDDUIListForm> list_;
  TDDUIEdit *edit_ = nullptr; // a child: the tree deletes it
  bool closingEditor_ = false;

  TPngImage imgBox_, imgBtn_, imgItem_;
  std::vector<TPngImage> boxFrames_, btnFrames_, extraFrames_, itemFrames_, checkFrames_;
};

} // namespace tarvo::ddui
