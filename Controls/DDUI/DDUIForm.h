#pragma once

// The skinned top-level window: owns the window's surface, paints the skin, caption buttons,
// logo and title into it, lets every control paint itself there, and pushes the surface (or one
// changed rectangle of it) to the screen. It moves, resizes, maximises, restores and minimises
// itself, since the window has no system frame.

#include "DDUICore.h"
#include "core/PngImage.h"

#include "platform/Window.h"

#include <memory>
#include <optional>

namespace tarvo::platform {
class ModalLoop;
}

namespace tarvo::ddui {

class TDDUIForm;
class TDDUIPopupMenu;

enum class TFormState { TisNormal, TisMax };
enum class TCutPoint { TcNone, TcOne, TcThree, TcEight };
enum class TSkinDrawMode { SmAuto, SmCrop, SmStretch, SmTile };
enum class TSkinMixMode { SmmBlend, SmmMerge };
enum TFormBtn : unsigned { TbiMenu = 1, TbiMinimize = 2, TbiMaximize = 4, TbiSkin = 8 };
using TFormBtns = unsigned;

// Resize zones by where the pointer is; TrzNone is the inside.
enum class TResizeZone {
  TrzNone,
  TrzLeft,
  TrzRight,
  TrzTop,
  TrzTopLeft,
  TrzTopRight,
  TrzBottom,
  TrzBottomLeft,
  TrzBottomRight
};

struct TSizeConstraints {
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0; // a maximum of 0: the screen
};

// A caption button: a strip of normal, over, down (and disabled) frames.
class TDFButton : public TDduiGraphicControl {
public:
  explicit TDFButton(TDduiControl *parent) : TDduiGraphicControl(parent) { Showhint = true; }
  TPngImage BtnNormal, BtnOver, BtnDown, BtnDisable;
  // Cuts the frames and takes the frame size.
  void SetStrip(const TPngImage &strip, int stateCount);
  void DrawTo(TDduiSurface &surface) override;
  const TPngImage &CurrentFrame() const;
};

class TDDUIForm : public TDduiParentControl, private platform::WindowEvents {
public:
  using TSurfaceEvent = std::function<void(TDDUIForm *sender, TDduiSurface &surface)>;
  using TButtonEvent = std::function<void(TDFButton *button)>;
  using TCloseQueryEvent = std::function<void(TDDUIForm *sender, bool &canClose)>;
  using TFormMouseMoveEvent = std::function<void(TDDUIForm *sender, TShiftState, int x, int y)>;
  using TFormNotify = std::function<void(TDDUIForm *sender)>;

  // A form has no parent: it is a top-level window.
  TDDUIForm() : TDDUIForm(platform::WindowKind::Layered) {}
  ~TDDUIForm() override;
  void SetParent(TDduiControl *parent) override;

  // The application's main form closes on its close button after asking, and minimises the
  // application; other forms close on either button.
  static TDDUIForm *MainForm();
  static void SetMainForm(TDDUIForm *form);

  // Properties read at the next rebuild.
  TColor Color = 0xC16A00;
  int BtnCaptionStateCount = 3;
  TDduiPadding FormSplit;
  TDduiPadding OutAlphaBox;
  TPngImage ImgBtnMin, ImgBtnMax, ImgBtnRestore, ImgBtnClose, ImgBtnSkin, ImgBtnSingleClose,
      ImgBtnSingleMin, ImgBtnMenu;
  TPngImage ImgLogo, ImgCaption;
  bool SupportWin7AutoSize = false;
  bool SupportReSize = false;
  bool CanMove = true;
  bool CanMoveAny = false;
  std::string BtnMinHint, BtnMaxHint, BtnRestoreHint, BtnCloseHint, BtnMenuHint, BtnSkinHint;
  std::string LogoHint;
  int LogoTopFix = 0, LogoLeftFix = 0, TitleTopFix = 0, TitleLeftFix = 0;
  bool LogoActive = true;
  TCutPoint CutPoint = TCutPoint::TcThree;
  bool UseAlphaCut = true;
  // Opened under the menu button; its top-level shortcuts work while the form has the keys.
  TDDUIPopupMenu *BtnPopuMenu = nullptr;
  TSizeConstraints Constraints;
  bool ResizeEnabled = true;
  // Bounds the program sets keep the face on the screen's work area (PlaceInWorkArea); a form
  // with SupportReSize shrinks to it down to its minimum Constraints. Set before SetBounds.
  bool KeepInWorkArea = false;

  // Setters that act.
  void SetImgForm(const TPngImage &png);
  const TPngImage &ImgForm() const { return imgForm_; }
  void SetSkinPic(const TPngImage &png);
  void SetUseSkin(bool on);
  bool UseSkin() const { return useSkin_; }
  void SetSkinDrawMode(TSkinDrawMode mode);
  void SetSkinMixMode(TSkinMixMode mode);
  void SetColor(TColor color);
  void SetCaption(const std::string &caption);
  const std::string &Caption() const { return caption_; }
  void SetCaptionFont(const TDduiFont &font);
  const TDduiFont &CaptionFont() const { return captionFont_; }
  void SetAlpha(int alpha) override;
  void SetGlobalLock(bool on);
  bool GlobalLock() const { return globalLock_; }
  void SetBtnTopFix(int v);
  void SetBtnRightFix(int v);
  void SetBtnMargin(int v);
  int BtnTopFix() const { return btnTopFix_; }
  int BtnRightFix() const { return btnRightFix_; }
  int BtnMargin() const { return btnMargin_; }
  void SetFormBtns(TFormBtns buttons);
  TFormBtns FormBtns() const { return formBtns_; }
  void SetFormState(TFormState state);
  TFormState FormState() const { return formState_; }
  void SetTopMost(bool on);
  bool TopMost() const { return topMost_; }
  void SetHints(); // copies the hint texts to the buttons that exist

  // Events.
  TSurfaceEvent OnAfterSkinDraw, OnDduiFormPaint;
  TFormNotify OnLogoClick, OnFirstFormShow, OnMinimize, OnDduiFormLeave, OnDduiSkinChange,
      OnDduiFormMax, OnDduiFormRestore, OnDduiFormClick, OnUserChangeFormSize, OnFormMintoNormal,
      OnClose;
  TButtonEvent OnBtnMenuClick, OnBtnSkinClick;
  std::function<void(TDduiControl *control)> OnBackGroundPaint;
  TCloseQueryEvent OnDduiCloseQuery;
  TFormMouseMoveEvent OnDduiFormMouseMove;
  std::function<void(TDDUIForm *sender, int key, TShiftState shift, bool &handled)> OnKeyDown;
  // Controls that draw on the top layer: asked whether to repaint, then painted.
  std::function<void(TDduiControl *control, bool &allow)> OnAllowUpdateTopLayer;
  std::function<void(TDduiControl *control, TDduiSurface &surface)> OnTopLayerControlPaint;

  // Lifecycle: Loaded ends loading (window style, skin, buttons, first push); Show loads first.
  void Loaded();
  bool Loading() const { return loading_; }
  bool Showing() const { return shown_; }
  void Show();
  void Hide();
  // Runs a modal loop until the form closes; returns ModalResult.
  int ShowModal();
  int ModalResult = 0;
  void Close();
  void Maximize();
  void Restore();
  void Minimize();

  // Device pixels per logical pixel of the window; the surface has this density.
  double DeviceScale() const;
  // Surface protocol (top-layer side).
  TDduiSurface &Surface() { return surface_; }
  const TDduiSurface &Surface() const { return surface_; }
  void RedrawAll() override;
  void PushSurface() override;
  void PushRect(TDduiControl *control, const TRect &rect) override;
  // Moves the shown pixels of a rectangle by step device rows, as the control moved them on the
  // surface, so that only what it draws anew needs a push; false when the window cannot follow
  // (nothing shown yet, or painting over each push), and the rectangle must be pushed.
  bool ScrollPushed(TDduiControl *control, const TRect &rect, int step);
  void PaintTopLayer(TDduiControl *control, const TRect &rect) override;
  void BeginBatch() override { batch_ = true; }
  void EndBatch() override { batch_ = false; }
  bool InBatch() const { return batch_; }
  void CanChildResize(TDduiControl *control, bool &allow) override;
  void ControlChanged(TDduiControl *control) override;
  // The control was shown or hidden: a hide erases it once, a show draws it afresh.
  void ControlVisibilityChanged(TDduiControl *control);
  void ControlStateChanged(TDduiControl *control) override;
  // Redraws one control into the surface (with its subtree for a windowed one).
  void RedrawControl(TDduiControl *control, bool push);
  void ControlRemoved(TDduiControl *control);
  void ControlMoved(TDduiControl *control);

  // Focus, capture, hover.
  TDduiControl *FocusedControl() const { return focused_; }
  void SetFocusedControl(TDduiControl *control);
  // The controls that can take the focus now, in the order Tab visits them.
  std::vector<TDduiControl *> FocusChain() const;
  // Moves the focus to the next (or previous) control of the chain, wrapping around.
  void FocusNext(bool backwards = false);
  TDduiControl *CaptureControl() const { return capture_; }
  void SetCaptureControl(TDduiControl *control);
  TDduiControl *HoverControl() const { return hover_; }
  // A control with an open drop-down, or an open menu (no owner control): a press elsewhere in
  // the window, or the window losing the focus, runs close (once). Keys, when given, see the
  // window's keys before the focused control does. keepOnFocusMove, when given, is asked when
  // the focus moves to another window of the program: true keeps the popup open. The program
  // losing the keyboard to another application closes it whichever window had it.
  void SetPopupOwner(TDduiControl *owner, std::function<void()> close,
                     std::function<bool(int key, TShiftState shift)> keys = {},
                     std::function<bool()> keepOnFocusMove = {});
  void ClearPopupOwner(const TDduiControl *owner);
  void SetCursorShape(platform::CursorShape shape);
  // Shows text as the control's hint at a window point, as the pointer entering it would (a
  // part of a control with a hint of its own); empty text hides the control's hint.
  void ShowHintFor(TDduiControl *control, const std::string &text, TPoint p);
  platform::CursorShape CurrentCursor() const { return cursor_; }

  // Geometry: Left/Top are the screen position.
  void SetBounds(int left, int top, int width, int height) override;
  TRect CaptionRect() const { return captionRect_; }
  // The left edge of the caption buttons as last placed; the caption's right end without any.
  int CaptionButtonsLeft() const;
  // Where other controls on the caption bar begin (a main window's tabs); 0 for none. A title
  // that does not fit whole before them is left out: the window's title still names it.
  int TitleEnd = 0;
  TRect LogoRect() const { return logoRect_; }
  TRect TitleRect() const { return titleRect_; }
  TRect RestoreBounds() const { return restoreBounds_; }
  bool Minimized() const { return minimized_; }
  bool Resizing() const { return resizing_; }
  TDFButton *Button(const std::string &name) const;
  platform::Window &Window() { return *window_; }
  TResizeZone ZoneAt(int x, int y) const;
  // The bounds a drag of the zone to (x, y), in window coordinates, asks for within the
  // constraints and the work area.
  TRect ResizedBounds(TResizeZone zone, int x, int y) const;
  // One resize step for the latched zone with the pointer at (x, y) in window coordinates.
  void ResizeStep(TResizeZone zone, int x, int y);

protected:
  explicit TDDUIForm(platform::WindowKind kind);
  void Resized() override;
  // The steps of a rebuild, for frames that lay out differently.
  // Sizes the surface to the window in device pixels at the window's density.
  void SizeSurface();
  virtual void BuildSkin();
  virtual void CreateCaptionButtons();
  virtual void PlaceCaptionButtons();
  // Right-aligns the caption buttons at right, from the close button leftwards, and shows the
  // maximise or the restore button by the form state.
  void LineUpCaptionButtons(int top, int right);
  virtual void ComputeRects();
  virtual void DrawLogoAndTitle();
  // After every change of position, size or state.
  virtual void GeometryChanged() {}
  TDFButton *AddCaptionButton(const std::string &name, const TPngImage &strip,
                              const std::string &hint);
  TDFButton *LeftmostButton() const;
  void DeleteCaptionButtons();
  void SetRects(const TRect &caption, const TRect &logo, const TRect &title);
  TDFButton *btnClose_ = nullptr, *btnMax_ = nullptr, *btnRestore_ = nullptr, *btnMin_ = nullptr,
            *btnMenu_ = nullptr, *btnSkin_ = nullptr;

private:
  // platform::WindowEvents
  void mouseMove(platform::Point, unsigned) override;
  void mousePress(platform::MouseButton, platform::Point, unsigned) override;
  void mouseRelease(platform::MouseButton, platform::Point, unsigned) override;
  void mouseDoubleClick(platform::MouseButton, platform::Point, unsigned) override;
  void mouseWheel(int, platform::Point, unsigned) override;
  void mouseLeave() override;
  bool keyPress(int, unsigned, const std::string &) override;
  bool keyRelease(int, unsigned) override;
  void inputMethodCommit(const std::string &) override;
  void inputMethodPreedit(const std::string &) override;
  void focusChanged(bool) override;
  bool closeRequested() override;
  void minimizedChanged(bool) override;
  void moved(platform::Point) override;
  void systemMoveFinished() override;
  void scaleChanged(double) override;
  platform::DropEffect dragOver(const platform::DragData &) override;
  void dragLeave() override;
  platform::DropEffect drop(const platform::DragData &) override;
  // The deepest control under the point with a drop sink; none when that control is disabled.
  TDduiControl *DropTargetAt(platform::Point p);
  // Leaves the control the drag was over and enters the new one; answers the enter.
  platform::DropEffect MoveDragTo(TDduiControl *target, const platform::DragData &data);
  platform::DragData InTargetCoordinates(TDduiControl *target, platform::DragData data) const;

  bool CanPush() const;
  bool CanRedraw() const;
  bool ParentShowing(const TDduiControl *control) const;
  void ReleaseIfUnreachable(TDduiControl *control);
  void EraseHidden(TDduiControl *control);
  // Pushes the rectangle whether or not the control shows (the hide of a control).
  void PushArea(TDduiControl *control, const TRect &rect);
  void CutCorners();
  void DrawSkinPic();
  void ComposeChildren();
  void Rebuild(); // skin, buttons, rectangles, logo, title, children
  void SyncWindowGeometry();
  void SetHover(TDduiControl *control, platform::Point p);
  void UpdateHover(platform::Point p, unsigned modifiers);
  void FormMouseMove(platform::Point p, unsigned modifiers);
  void FormMousePress(platform::Point p);
  void FormMouseRelease(platform::Point p);
  void PlaceOverWorkArea();
  void CaptionButtonClick(TDFButton *button);
  bool OpenMenuByKey();

  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::ModalLoop> modalLoop_;
  TDduiSurface surface_;
  TDduiSurface skin_;
  TPngImage imgForm_, skinPic_;
  bool useSkin_ = false;
  TSkinDrawMode skinDrawMode_ = TSkinDrawMode::SmAuto;
  TSkinMixMode skinMixMode_ = TSkinMixMode::SmmMerge;
  std::string caption_;
  TDduiFont captionFont_;
  bool globalLock_ = false;
  int btnTopFix_ = 0, btnRightFix_ = 0, btnMargin_ = 0;
  TFormBtns formBtns_ = TbiMenu | TbiMinimize | TbiMaximize;
  TFormState formState_ = TFormState::TisNormal;
  bool topMost_ = false;

  TRect captionRect_, logoRect_, titleRect_;
  TRect restoreBounds_{-1, -1, -1, -1};
  bool loading_ = true;
  bool minimized_ = false;
  bool resizing_ = false;
  bool batch_ = false;
  bool logoHovered_ = false;
  bool logoPressed_ = false;
  bool formPressed_ = false;
  bool shown_ = false;
  TResizeZone zone_ = TResizeZone::TrzNone;
  platform::CursorShape cursor_ = platform::CursorShape::Arrow;

  TDduiControl *hover_ = nullptr;
  TDduiControl *capture_ = nullptr;
  TDduiControl *focused_ = nullptr;
  TDduiControl *hintOwner_ = nullptr;
  TDduiControl *dragTarget_ = nullptr; // the registered control a drag is over
  TDduiControl *popupOwner_ = nullptr;
  std::function<void()> closePopup_;
  std::function<bool(int, TShiftState)> popupKeys_;
  std::function<bool()> popupKeepOnFocusMove_;
  // Closes the popup when the program loses the keyboard, even from another of its windows.
  std::unique_ptr<platform::DeactivationWatch> popupDeactivation_;
  void ClosePopupUnlessWithin(const TDduiControl *target);
  bool PopupStaysOnFocusMove() const;
};

} // namespace tarvo::ddui
