#pragma once

// A single-line text box: caret, selection by keys and pointer, clipboard, one-step undo and
// input-method composition, painted into its window's surface.
//
// Text is UTF-8. Positions (SelStart, SelLength, the caret) count user-perceived characters,
// so a caret never stands inside "é" written as e + accent, a CJK character or an emoji
// sequence; inside, the control keeps byte offsets that always lie on those boundaries.

#include "DDUIButtonFace.h"
#include "DDUICore.h"
#include "DDUIImage.h"
#include "DDUIImageList.h"
#include "DDUIStateFrames.h"

#include "platform/Application.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvo::ddui {

class TDDUIPopupMenu;
class TTarvoPopupMenu;

class TDDUIEdit : public TDduiParentControl {
public:
  using TKeyPressEvent = std::function<void(TDduiControl *sender, std::string &key)>;
  using TKeyUpEvent = std::function<void(TDduiControl *sender, int key, TShiftState shift)>;

  explicit TDDUIEdit(TDduiControl *parent = nullptr);
  ~TDDUIEdit() override;

  // Text and selection.
  const std::string &Text() const { return text_; }
  void SetText(const std::string &text);
  int SelStart() const;
  void SetSelStart(int position);
  int SelLength() const;
  void SetSelLength(int length);
  std::string SelText() const;
  // Replaces the selection (or inserts at the caret).
  void SetSelText(const std::string &text);
  // The caret's position; after a drag to the left it is the selection's start.
  int CaretPosition() const { return IndexOfByte(caret_); }
  int CharCount() const { return int(bounds_.size()) - 1; }
  void SelectAll();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void DeleteSelection();
  // Swaps the text with the one before the last deletion or paste.
  void Undo();
  // What an input method is composing, shown at the caret.
  const std::string &Preedit() const { return preedit_; }

  // Look.
  void SetImgEdit(const TPngImage &strip);
  int EditStateCount = 3; // normal, hovered, focused and, with 4, disabled
  int Imgx1 = 0, ImgX2 = 0;
  int Boxoffset = 0;  // inner margin left and right
  int OutWidth = 2;   // the selection's vertical inset
  TPngImage ImgInput; // caret picture; a line in the font's colour without one
  TPngImage ImgPassWord;
  std::string PasswordChar; // one character; empty: the text is shown
  void SetSelColor(TColor color);
  TColor SelColor() const { return selColor_; }
  TColor DisabledTextColor = 0xA5968A;
  // A button at the right end (frames normal, hovered, pressed); the text ends before it.
  void SetImgBtn(const TPngImage &strip);
  int BtnStateCount = 3;
  // Shown, with the arrow cursor, while the pointer is over the button.
  std::string BtnHint;
  // A glyph of ImageList before the text, MarginImgList in from the inner margin.
  const TDDUIImageList *ImageList = nullptr;
  int Imgindex = -1;
  int MarginImgList = 0;

  bool OnlyRead = false;
  bool OnlyNumber = false;
  // Shown at the pointer on a right-button release when it has items, with its Tag set to the
  // box's; the box keeps its focused look and its selection while the menu shows.
  TDDUIPopupMenu *PopupMenu = nullptr;
  std::intptr_t Tag = 0;
  bool PopupShowing() const { return popupShowing_; }

  TNotifyEvent OnChange, OnGetFocus, OnLostFocus, OnBtnClick;
  TKeyPressEvent OnkeyPress;
  TKeyUpEvent OnKeyUp;

  // The text area in window coordinates.
  TRect TextArea() const;
  // The caret's x in window coordinates.
  int CaretX() const;
  // The button in the control's coordinates; empty without one.
  TRect ButtonRect() const;

  void DrawTo(TDduiSurface &surface) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void DblClick(int x, int y) override;
  bool KeyDown(int key, TShiftState shift) override;
  bool KeyUp(int key, TShiftState shift) override;
  bool KeyPress(const std::string &text) override;
  void InputMethodPreedit(const std::string &text) override;
  void FocusChanged(bool focused) override;

private:
  struct TEditState {
    std::string text;
    int caret = 0, anchor = 0;
  };

  bool Editable() const { return !OnlyRead && EnabledOnTop(); }
  bool HasSelection() const { return caret_ != anchor_; }
  int SelFirst() const { return std::min(caret_, anchor_); }
  int SelLast() const { return std::max(caret_, anchor_); }
  int IndexOfByte(int byte) const;
  int ByteOfIndex(int index) const;
  // The boundary nearest to x (control coordinates), and the character under it.
  int IndexAtX(int x) const;
  int CharAtX(int x) const;
  int WordStep(int index, int direction) const;

  void Relayout();
  void ReplaceSelection(const std::string &insert);
  void RecordUndo();
  void MoveCaret(int index, bool extend);
  void TextChanged();
  void SelectionChanged();
  void ScrollToCaret();
  void RestartBlink();
  void UpdateInputArea();
  bool AcceptsTyped(const std::string &text) const;
  void ShowPopupMenu(TPoint p);
  void PopupMenuClosed();
  void SetBtnHovered(bool on, TPoint at);

  const TPngImage &BackgroundFrame(TPng3 *&pieces);
  void DrawBackground(TDduiSurface &surface, const TRect &r);
  void DrawSelection(TDduiSurface &surface, const TRect &area, const TRect &r);
  void DrawText(TDduiSurface &surface, const TRect &area, const TRect &r);
  void DrawCaret(TDduiSurface &surface, const TRect &area, const TRect &r);
  void DrawGlyphAndButton(TDduiSurface &surface, const TRect &r);
  int VisibleX(int index) const; // x of a boundary relative to the text area
  // The text area's ends in the control's coordinates.
  int TextLeft() const;
  int TextRight() const;

  std::string text_;
  std::vector<int> bounds_{0}; // byte offset of every caret stop
  std::vector<int> xs_{0};     // x of every caret stop in the shown text
  int caret_ = 0, anchor_ = 0; // byte offsets
  int firstVisible_ = 0;       // the first character shown (horizontal scroll)
  TEditState previous_;
  std::string preedit_;
  bool selecting_ = false;
  bool blinkOn_ = true;
  bool textTooLong_ = false;
  TCaptionHint textHint_; // the whole text as the hint while it does not fit
  bool popupShowing_ = false;
  platform::Timer blink_;
  TDduiFont layoutFont_;
  std::string layoutPasswordChar_;

  TPngImage imgEdit_;
  std::vector<TPngImage> frames_;
  std::vector<TPng3> pieces_;
  TColor selColor_ = 0x00FFFF; // yellow
  TStateFrames btnFrames_;
  bool btnHovered_ = false, btnPressed_ = false;
  TPngImage selPicture_;
};

} // namespace tarvo::ddui
