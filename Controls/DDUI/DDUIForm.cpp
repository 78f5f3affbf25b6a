/*
 * Implements a top-level form that owns a platform window and an off-screen surface, which it
 * composes from the skin, the caption buttons, the logo or title and the children, then pushes to
 * the window whole or one rectangle at a time. Platform events (pointer, keys, drags, focus,
 * geometry) come in through the lower-case callbacks and are routed to controls through the
 * capture, hover, focus and popup-owner pointers, which are cleared when those controls go away. A
 * full redraw is Rebuild followed by PushSurface. The loading_, globalLock_, batch_, resizing_ and
 * minimized_ flags gate drawing and pushing, and batch_ is saved and restored around nested
 * passes.
 */
#include "DDUIForm.h"
#include "DDUIFocusOrder.h"
#include "DDUIImage.h"
#include "DDUIPopupMenu.h"
#include "DDUIShortCut.h"
#include "DDUISkin.h"
#include "DDUIWindowPlacement.h"

#include "platform/Application.h"

#include <algorithm>
#include <stdexcept>

namespace tarvo::ddui {

using platform::CursorShape;

namespace {

// Height of the caption band below OutAlphaBox.Top, in logical pixels; the logo, a caption picture
// and the title text are centred vertically in it.
constexpr int kCaptionHeight = 30;
// Only the main form consults OnDduiCloseQuery and only it can minimise; any other form closes
// instead.
TDDUIForm *mainForm = nullptr;

// Walks c's parent chain, so it is true when c equals ancestor and false for a null c.
bool IsAncestorOrSelf(const TDduiControl *ancestor, const TDduiControl *c) {
  for (; c; c = c->Parent())
    if (c == ancestor)
      return true;
  return false;
}

// Every ancestor below the top layer is at least as large as the control.
bool AncestorsCover(const TDduiControl *control) {
  // Stops before the top layer, so the form is never compared; RedrawControl restores a graphic
  // control's snapshot only when this holds.
  for (const TDduiControl *a = control->Parent(); a && a != control->TopLayer(); a = a->Parent())
    if (a->Width() < control->Width() || a->Height() < control->Height())
      return false;
  return true;
}

// Edges get the horizontal or vertical sizing cursor and corners the matching diagonal; TrzNone
// falls through to the arrow.
CursorShape ZoneCursor(TResizeZone zone) {
  switch (zone) {
  case TResizeZone::TrzLeft:
  case TResizeZone::TrzRight:
    return CursorShape::SizeHor;
  case TResizeZone::TrzTop:
  case TResizeZone::TrzBottom:
    return CursorShape::SizeVer;
  case TResizeZone::TrzTopLeft:
  case TResizeZone::TrzBottomRight:
    return CursorShape::SizeFDiag;
  case TResizeZone::TrzTopRight:
  case TResizeZone::TrzBottomLeft:
    return CursorShape::SizeBDiag;
  case TResizeZone::TrzNone:
    break;
  }
  return CursorShape::Arrow;
}

// Keeps what a control draws inside its own rectangle for as long as it lives.
class TClipToControl {
public:
  // Converts the logical rect to device pixels and intersects it with the existing clip, so nested
  // clips only shrink; the destructor puts the saved clip back.
  TClipToControl(TDduiSurface &surface, const TRect &logical)
      : surface_(surface), saved_(surface.ClipRect) {
    surface.ClipRect = surface.ToDevice(logical).intersected(saved_);
  }
  ~TClipToControl() { surface_.ClipRect = saved_; }
  TClipToControl(const TClipToControl &) = delete;
  TClipToControl &operator=(const TClipToControl &) = delete;

private:
  TDduiSurface &surface_;
  TRect saved_;
};

} // namespace

// --- caption button --------------------------------------------------------------------------

void TDFButton::SetStrip(const TPngImage &strip, int stateCount) {
  // Frames 0 to 2 are normal, hovered and pressed. A fourth frame is cut only from a four-state
  // strip, otherwise the disabled frame stays empty and CurrentFrame falls back to the others. The
  // button keeps its position and takes the normal frame's logical size.
  BtnNormal = CutStateFrame(strip, stateCount, 0);
  BtnOver = CutStateFrame(strip, stateCount, 1);
  BtnDown = CutStateFrame(strip, stateCount, 2);
  BtnDisable = stateCount >= 4 ? CutStateFrame(strip, stateCount, 3) : TPngImage();
  const TSize size = LogicalSize(BtnNormal);
  SetBounds(Left(), Top(), size.width, size.height);
}

//  state                  frame
//  disabled (has frame)   disabled
//  pressed                down
//  hovered                over
//  otherwise              normal
const TPngImage &TDFButton::CurrentFrame() const {
  if (!Enabled() && !BtnDisable.Empty())
    return BtnDisable;
  if (Pressed())
    return BtnDown;
  if (Hovered())
    return BtnOver;
  return BtnNormal;
}

void TDFButton::DrawTo(TDduiSurface &surface) {
  // Draws the frame at its own logical size from the cached top-left, without stretching it to the
  // control's bounds.
  const TRect r = CachedRect();
  const TPngImage &frame = CurrentFrame();
  const TSize size = LogicalSize(frame);
  DrawPngAt(frame, surface, TRect::fromSize(r.left, r.top, size.width, size.height));
}

// --- form ------------------------------------------------------------------------------------

TDDUIForm::TDDUIForm(platform::WindowKind kind) {
  // The window sends its events back to this form through the WindowEvents interface that the form
  // implements.
  isTopLayer_ = true;
  window_ = std::make_unique<platform::Window>(static_cast<platform::WindowEvents &>(*this), kind);
  window_->setAcceptDrops(true);
  modalLoop_ = std::make_unique<platform::ModalLoop>();
  // Only the first form built becomes the main form, unless SetMainForm replaces it later.
  if (!mainForm)
    mainForm = this;
}

TDDUIForm::~TDDUIForm() {
  // Clears the main-form pointer so that MainForm never returns a destroyed form.
  if (mainForm == this)
    mainForm = nullptr;
  // An open drop-down or menu closes while the form can still answer it.
  ClosePopupUnlessWithin(nullptr);
  // Children go before the window: their destructors still talk to the form.
  while (!Children().empty())
    delete Children().back();
}

TDDUIForm *TDDUIForm::MainForm() {
  return mainForm;
}
void TDDUIForm::SetMainForm(TDDUIForm *form) {
  mainForm = form;
}

// A form is always top-level: any non-null parent throws, and a null one is accepted and ignored.
void TDDUIForm::SetParent(TDduiControl *parent) {
  if (parent)
    throw std::logic_error("A Paretn control must TForm");
}

// --- property setters ------------------------------------------------------------------------

void TDDUIForm::SetImgForm(const TPngImage &png) {
  // The copy gets an alpha channel, and emptying skin_ makes BuildSkin recut the skin surface from
  // the new picture at the current density.
  imgForm_ = png;
  imgForm_.AddAlpha();
  skin_ = TDduiSurface();
  RedrawAll();
  if (OnDduiSkinChange)
    OnDduiSkinChange(this);
}

void TDDUIForm::SetSkinPic(const TPngImage &png) {
  skinPic_ = png;
  RedrawAll();
}

void TDDUIForm::SetUseSkin(bool on) {
  useSkin_ = on;
  RedrawAll();
}

void TDDUIForm::SetSkinDrawMode(TSkinDrawMode mode) {
  skinDrawMode_ = mode;
  RedrawAll();
}

void TDDUIForm::SetSkinMixMode(TSkinMixMode mode) {
  skinMixMode_ = mode;
  RedrawAll();
}

void TDDUIForm::SetColor(TColor color) {
  Color = color;
  // The redraw is skipped only when no skin is used and no surface has been built yet.
  if (useSkin_ || !surface_.Empty())
    RedrawAll();
}

void TDDUIForm::SetCaption(const std::string &caption) {
  caption_ = caption;
  window_->setTitle(caption);
  RedrawAll();
}

void TDDUIForm::SetCaptionFont(const TDduiFont &font) {
  captionFont_ = font;
  RedrawAll();
}

void TDDUIForm::SetAlpha(int alpha) {
  // Compares after the base setter runs, so a value that leaves Alpha() unchanged causes no
  // redraw.
  const int before = Alpha();
  TDduiParentControl::SetAlpha(alpha);
  if (Alpha() != before)
    RedrawAll();
}

void TDDUIForm::SetGlobalLock(bool on) {
  // Only sets the flag. While it is on, CanRedraw and CanPush refuse and SetBounds skips its
  // redraw, so the caller must redraw after unlocking.
  globalLock_ = on;
}

void TDDUIForm::SetBtnTopFix(int v) {
  btnTopFix_ = v;
  RedrawAll();
}

void TDDUIForm::SetBtnRightFix(int v) {
  btnRightFix_ = v;
  RedrawAll();
}

void TDDUIForm::SetBtnMargin(int v) {
  btnMargin_ = v;
  RedrawAll();
}

void TDDUIForm::SetFormBtns(TFormBtns buttons) {
  formBtns_ = buttons;
  // While loading, no buttons are made here; Loaded creates them.
  if (!loading_)
    CreateCaptionButtons();
  RedrawAll();
}

void TDDUIForm::SetFormState(TFormState state) {
  if (loading_) {
    formState_ = state; // acted on when loading ends
    return;
  }
  // Maximize and Restore each return at once when the form is already in that state, so repeating
  // the current state does nothing.
  if (state == TFormState::TisMax)
    Maximize();
  else
    Restore();
}

void TDDUIForm::SetTopMost(bool on) {
  topMost_ = on;
  // Stored as well, so that Loaded can apply it to the window again.
  window_->setKeepOnTop(on);
}

void TDDUIForm::SetHints() {
  // Copies the current hint strings onto the buttons that exist; buttons created later take their
  // hint in AddCaptionButton.
  const std::pair<TDFButton *, const std::string *> hints[] = {
      {btnClose_, &BtnCloseHint}, {btnMax_, &BtnMaxHint},   {btnRestore_, &BtnRestoreHint},
      {btnMin_, &BtnMinHint},     {btnMenu_, &BtnMenuHint}, {btnSkin_, &BtnSkinHint}};
  for (auto [button, hint] : hints)
    if (button)
      button->Hint = *hint;
}

// --- lifecycle -------------------------------------------------------------------------------

void TDDUIForm::Loaded() {
  // Runs once: the first call clears loading_, and each later Show returns here.
  if (!loading_)
    return;
  window_->setKeepOnTop(topMost_);
  window_->setTitle(caption_);
  SyncWindowGeometry();
  // Cleared before PushSurface and RedrawAll are reached, because both refuse while loading.
  loading_ = false;
  CreateCaptionButtons();
  Rebuild();
  PushSurface();
  // SetFormState only stored TisMax while loading. The state is set back to normal first because
  // Maximize returns at once when it is already TisMax.
  if (formState_ == TFormState::TisMax) {
    formState_ = TFormState::TisNormal;
    Maximize();
  }
  if (OnFirstFormShow)
    OnFirstFormShow(this);
}

void TDDUIForm::Show() {
  Loaded();
  shown_ = true;
  window_->show();
  PushSurface();
  GeometryChanged();
}

void TDDUIForm::Hide() {
  shown_ = false;
  window_->hide();
  GeometryChanged();
}

// Blocks in the modal loop until Close or closeRequested exits it with ModalResult. ModalResult is
// reset to 0 first, so a dialog closed without setting it returns 0.
int TDDUIForm::ShowModal() {
  ModalResult = 0;
  window_->setModal(true);
  Show();
  const int result = modalLoop_->exec();
  window_->setModal(false);
  return result;
}

void TDDUIForm::Close() {
  // Only the main form asks OnDduiCloseQuery, and any other form always closes. The window is
  // hidden before the modal loop exits, and OnClose runs last.
  if (this == mainForm) {
    bool canClose = true;
    if (OnDduiCloseQuery)
      OnDduiCloseQuery(this, canClose);
    if (!canClose)
      return;
  }
  Hide();
  if (modalLoop_->isRunning())
    modalLoop_->exit(ModalResult);
  if (OnClose)
    OnClose(this);
}

// Answers the window's request to close, returning whether it may. Unlike Close, it does not call
// Hide and only clears shown_.
bool TDDUIForm::closeRequested() {
  bool canClose = true;
  if (this == mainForm && OnDduiCloseQuery)
    OnDduiCloseQuery(this, canClose);
  if (canClose) {
    shown_ = false;
    if (modalLoop_->isRunning())
      modalLoop_->exit(ModalResult);
    if (OnClose)
      OnClose(this);
  }
  return canClose;
}

// --- geometry --------------------------------------------------------------------------------

void TDDUIForm::SetBounds(int left, int top, int width, int height) {
  // smallest tells PlaceInWorkArea how small it may make the form: the constraint minimums when
  // the form is resizable, and the requested size otherwise.
  if (KeepInWorkArea) {
    const TSize smallest =
        SupportReSize ? TSize{Constraints.MinWidth, Constraints.MinHeight} : TSize{width, height};
    const TRect placed = PlaceInWorkArea(TRect::fromSize(left, top, width, height), OutAlphaBox,
                                         platform::workArea(), smallest);
    left = placed.left, top = placed.top, width = placed.width(), height = placed.height();
  }
  // Decided before the base setter so that it compares against the old size; a pure move triggers
  // no redraw.
  const bool resized = width != Width() || height != Height();
  TDduiParentControl::SetBounds(left, top, width, height);
  SyncWindowGeometry();
  if (resized && !loading_ && !globalLock_)
    RedrawAll();
}

// Does nothing; the redraw after a size change happens in SetBounds and ResizeStep.
void TDDUIForm::Resized() {}

void TDDUIForm::SyncWindowGeometry() {
  // A zero or negative size is not passed to the window, but GeometryChanged still runs.
  if (Width() > 0 && Height() > 0)
    window_->setGeometry(BoundsRect());
  GeometryChanged();
}

// Uses the plain control setter, bypassing the form's own SetBounds, so the window is not set
// again and neither KeepInWorkArea nor a redraw runs.
void TDDUIForm::moved(platform::Point topLeft) {
  // Follow moves made by the desktop without treating them as a resize.
  TDduiControl::SetBounds(topLeft.x, topLeft.y, Width(), Height());
  GeometryChanged();
}

void TDDUIForm::systemMoveFinished() {
  // After the user drags the window, a top lower than 20 pixels above the work area's height is
  // pulled back to that limit. E.g. a work height of 1040 gives a limit of 1020, so a top of 1030
  // becomes 1020.
  const int limit = platform::workArea().height() - 20;
  if (Top() > limit)
    TDduiParentControl::SetBounds(Left(), limit, Width(), Height()), SyncWindowGeometry();
}

// Vetoes child resizes while the form is minimised; otherwise allow keeps whatever value the
// caller set.
void TDDUIForm::CanChildResize(TDduiControl *, bool &allow) {
  if (minimized_)
    allow = false;
}

// --- building the surface --------------------------------------------------------------------

double TDDUIForm::DeviceScale() const {
  return window_->devicePixelRatio();
}

namespace {
// Depth-first: every descendant, not only the direct children, gets ScaleChanged, and each gets it
// before its own children.
void TellScaleChanged(TDduiControl *control) {
  for (TDduiControl *child : control->Children()) {
    child->ScaleChanged();
    TellScaleChanged(child);
  }
}
} // namespace

// Ignores the new ratio; SizeSurface reads devicePixelRatio itself during the redraw.
void TDDUIForm::scaleChanged(double) {
  RedrawAll();
}

void TDDUIForm::Rebuild() {
  // Controls moved while the surface is made anew are drawn where they are by the end of it.
  const bool batch = batch_;
  batch_ = true;
  // Taken before BuildSkin because SizeSurface, called inside it, may change surface_.Scale.
  const double before = surface_.Scale;
  BuildSkin();
  if (surface_.Scale != before)
    TellScaleChanged(this); // controls re-prepare their pictures at the new density
  // Buttons are placed before ComputeRects because the title's right end depends on the leftmost
  // button. Children are composed last, over the skin and the title.
  PlaceCaptionButtons();
  ComputeRects();
  DrawLogoAndTitle();
  ComposeChildren();
  // Restores the outer value rather than clearing it, so a Rebuild inside another batched pass
  // keeps that pass batched.
  batch_ = batch;
}

void TDDUIForm::RedrawAll() {
  if (loading_)
    return;
  Rebuild();
  PushSurface();
}

void TDDUIForm::SizeSurface() {
  // A density change empties skin_, which was cut at the old scale, so that BuildSkin recuts it.
  const double scale = window_->devicePixelRatio();
  if (scale != surface_.Scale)
    skin_ = TDduiSurface();
  surface_.Scale = scale;
  // Sized in device pixels from the form's logical width and height.
  surface_.SetSize(surface_.ToDevice(Width()), surface_.ToDevice(Height()));
}

void TDDUIForm::BuildSkin() {
  const int W = Width(), H = Height();
  const TRect inner{OutAlphaBox.Left, OutAlphaBox.Top, W - OutAlphaBox.Right,
                    H - OutAlphaBox.Bottom};
  SizeSurface();
  // Without a skin, or with neither skin picture set, the surface is filled opaquely with Color
  // packed as 0xAARRGGBB (black for clNone), then faded over its whole rect.
  if (!useSkin_ || (imgForm_.Empty() && skinPic_.Empty())) {
    const std::uint32_t fill = Color == clNone ? 0xFF000000u
                                               : 0xFF000000u | (ColorRed(Color) << 16) |
                                                     (ColorGreen(Color) << 8) | ColorBlue(Color);
    surface_.Clear(fill);
    FadeRect(surface_, surface_.BoundsRect(), Alpha());
  } else {
    // skin_ is kept across rebuilds and is recut only after SetImgForm or a density change has
    // emptied it.
    if (skin_.Empty() && !imgForm_.Empty())
      skin_ = PngToSurface(MatchScale(imgForm_, surface_.Scale));
    // The split is in the skin's logical pixels; the skin surface is at the window's density.
    const TDduiPadding split{surface_.ToDevice(FormSplit.Left), surface_.ToDevice(FormSplit.Top),
                             surface_.ToDevice(FormSplit.Right),
                             surface_.ToDevice(FormSplit.Bottom)};
    const int DW = surface_.Width(), DH = surface_.Height();
    // True when something is drawn under the skin (a skin picture or the after-draw hook), so the
    // skin has to be combined with it rather than copied.
    const bool underlay = !skinPic_.Empty() || OnAfterSkinDraw;
    TSurfaceCombine mode = skinMixMode_ == TSkinMixMode::SmmMerge ? TSurfaceCombine::scMerge
                                                                  : TSurfaceCombine::scBlend;
    // Merging onto a cleared surface gives the skin's own pixels, and the skin covers the
    // whole surface: copy it instead of clearing and merging.
    const bool piecesApart = !split.HorValid() || !split.VerValid() ||
                             (DW + split.Right - skin_.Width() >= split.Left &&
                              DH + split.Bottom - skin_.Height() >= split.Top);
    // piecesApart holds when the split is invalid or the stretched middle is not negative in both
    // axes. E.g. 800 device pixels wide with a 300-wide skin and splits of 100 gives 800+100-300 =
    // 600 ≥ 100. Only then, in merge mode with no underlay and a skin, is the opaque copy used;
    // otherwise the surface is cleared to transparent.
    if (mode == TSurfaceCombine::scMerge && !underlay && !skin_.Empty() && piecesApart)
      mode = TSurfaceCombine::scOpaque;
    else
      surface_.Clear(0);
    // The picture and the hook draw first, so the skin lands over them.
    DrawSkinPic();
    if (!skin_.Empty())
      StretchDraw9(surface_, skin_, split, mode);
    // Fades only the inner box, so the margins keep the skin's own alpha.
    if (Alpha() < 255)
      FadeRect(surface_, inner, Alpha());
  }
  // Runs on both paths, after everything else has been drawn.
  CutCorners();
}

void TDDUIForm::DrawSkinPic() {
  if (!skinPic_.Empty()) {
    // In device pixels, with the picture brought to the window's density.
    const TDduiSurface pic = PngToSurface(MatchScale(skinPic_, surface_.Scale));
    const int W = surface_.Width(), H = surface_.Height();
    const TRect inner =
        surface_.ToDevice({OutAlphaBox.Left, OutAlphaBox.Top, Width() - OutAlphaBox.Right,
                           Height() - OutAlphaBox.Bottom});
    // The picture's top-left part, limited to the surface minus its right and bottom margins.
    const TRect cropped{0, 0, std::min(pic.Width(), W - surface_.ToDevice(OutAlphaBox.Right)),
                        std::min(pic.Height(), H - surface_.ToDevice(OutAlphaBox.Bottom))};
    // True only when the inner box is smaller than the picture in both axes. SmAuto then crops the
    // picture instead of scaling it down; otherwise it stretches the whole picture over the inner
    // box.
    const bool innerSmaller = inner.width() < pic.Width() && inner.height() < pic.Height();
    switch (skinDrawMode_) {
    case TSkinDrawMode::SmAuto:
      pic.StretchTo(surface_, inner, innerSmaller ? cropped : pic.BoundsRect());
      break;
    case TSkinDrawMode::SmCrop:
      pic.StretchTo(surface_, inner, cropped);
      break;
    case TSkinDrawMode::SmStretch:
      pic.StretchTo(surface_, inner, pic.BoundsRect());
      break;
    case TSkinDrawMode::SmTile:
      // Tiles start at the inner box's top-left, and the last tile in each row and column is cut
      // at the box's edge. E.g. a box 250 wide with a picture 100 wide gets tiles at offsets 0,
      // 100 and 200, the last one 50 wide.
      for (int y = inner.top; y < inner.bottom; y += pic.Height())
        for (int x = inner.left; x < inner.right; x += pic.Width())
          pic.DrawTo(surface_, x, y,
                     {0, 0, std::min(pic.Width(), inner.right - x),
                      std::min(pic.Height(), inner.bottom - y)});
      break;
    }
  }
  // The hook runs whether or not a skin picture exists, and it sees the surface as drawn so far.
  if (OnAfterSkinDraw)
    OnAfterSkinDraw(this, surface_);
}

void TDDUIForm::CutCorners() {
  if (CutPoint == TCutPoint::TcNone || surface_.Empty())
    return;
  // Corner pixels are logical pixels: on a dense screen each is a block of device pixels.
  const int W = Width(), H = Height();
  auto clear = [this](int x, int y) { FillSurfaceRect(surface_, {x, y, x + 1, y + 1}, 0); };
  auto copyFromSkin = [this](int x, int y, int sx, int sy) {
    const TRect to = surface_.ToDevice({x, y, x + 1, y + 1});
    const TRect from = surface_.ToDevice({sx, sy, sx + 1, sy + 1});
    for (int j = 0; j < to.height(); ++j)
      for (int i = 0; i < to.width(); ++i)
        surface_.SetPixel(to.left + i, to.top + j, skin_.Pixel(from.left + i, from.top + j));
  };
  const TPoint corners[4] = {{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}};
  for (const TPoint c : corners) {
    // dx and dy point inward from each corner, so the neighbouring pixels that are cut or copied
    // lie inside the form.
    const int dx = c.x == 0 ? 1 : -1, dy = c.y == 0 ? 1 : -1;
    // TcOne clears only the corner pixel; any other setting also clears the pixel beside it along
    // each edge, an L of three pixels.
    if (UseAlphaCut) {
      clear(c.x, c.y);
      if (CutPoint != TCutPoint::TcOne) {
        clear(c.x + dx, c.y);
        clear(c.x, c.y + dy);
      }
      continue;
    }
    // With neither the alpha cut nor a skin, the corners are left as drawn.
    if (skin_.Empty())
      continue;
    // Without the alpha cut the inner box's corners are taken from the skin itself.
    const TSize skinSize = LogicalSize(MatchScale(imgForm_, surface_.Scale));
    // ix, iy is the inner box's corner on the form, and sx, sy is the same corner on the skin at
    // its own logical size, so the skin's unstretched corner is copied.
    const int ix = c.x == 0 ? OutAlphaBox.Left : W - 1 - OutAlphaBox.Right;
    const int iy = c.y == 0 ? OutAlphaBox.Top : H - 1 - OutAlphaBox.Bottom;
    const int sx = c.x == 0 ? OutAlphaBox.Left : skinSize.width - 1 - OutAlphaBox.Right;
    const int sy = c.y == 0 ? OutAlphaBox.Top : skinSize.height - 1 - OutAlphaBox.Bottom;
    // Copies the triangle of pixels where i + j ≤ reach: 1 pixel for TcOne, 3 for TcThree, and 10
    // for any other setting (4+3+2+1 at reach 3).
    const int reach = CutPoint == TCutPoint::TcOne ? 0 : CutPoint == TCutPoint::TcThree ? 1 : 3;
    for (int i = 0; i <= reach; ++i)
      for (int j = 0; j <= reach - i; ++j)
        copyFromSkin(ix + dx * i, iy + dy * j, sx + dx * i, sy + dy * j);
  }
}

// The form is the button's parent, and the click routes back through CaptionButtonClick, which
// tells the buttons apart by pointer.
TDFButton *TDDUIForm::AddCaptionButton(const std::string &name, const TPngImage &strip,
                                       const std::string &hint) {
  auto *button = new TDFButton(this);
  button->Name = name;
  button->Hint = hint;
  button->SetStrip(strip, BtnCaptionStateCount);
  button->Onclick = [this](TDduiControl *sender) {
    CaptionButtonClick(static_cast<TDFButton *>(sender));
  };
  return button;
}

void TDDUIForm::DeleteCaptionButtons() {
  // Deleting a null member does nothing, so missing buttons need no check; all six members are
  // nulled afterwards.
  for (TDFButton *b : {btnClose_, btnMax_, btnRestore_, btnMin_, btnMenu_, btnSkin_})
    delete b;
  btnClose_ = btnMax_ = btnRestore_ = btnMin_ = btnMenu_ = btnSkin_ = nullptr;
}

void TDDUIForm::SetRects(const TRect &caption, const TRect &logo, const TRect &title) {
  captionRect_ = caption;
  logoRect_ = logo;
  titleRect_ = title;
}

void TDDUIForm::CreateCaptionButtons() {
  DeleteCaptionButtons();
  // With none of the menu, minimise and maximise buttons requested, the close button uses the
  // single-close strip.
  const bool closeOnly = !(formBtns_ & (TbiMenu | TbiMinimize | TbiMaximize));
  if (!ImgBtnClose.Empty() || !ImgBtnSingleClose.Empty())
    btnClose_ =
        AddCaptionButton("BtnClose", closeOnly ? ImgBtnSingleClose : ImgBtnClose, BtnCloseHint);
  if ((formBtns_ & TbiMaximize) && !ImgBtnMax.Empty())
    btnMax_ = AddCaptionButton("BtnMax", ImgBtnMax, BtnMaxHint);
  if (btnMax_ && !ImgBtnRestore.Empty())
    btnRestore_ = AddCaptionButton("BtnRestore", ImgBtnRestore, BtnRestoreHint);
  // Uses the single-minimise strip when there is no menu button and that strip exists.
  if ((formBtns_ & TbiMinimize) && !ImgBtnMin.Empty()) {
    const TPngImage &strip =
        (formBtns_ & TbiMenu) || ImgBtnSingleMin.Empty() ? ImgBtnMin : ImgBtnSingleMin;
    btnMin_ = AddCaptionButton("BtnMin", strip, BtnMinHint);
  }
  if ((formBtns_ & TbiMenu) && !ImgBtnMenu.Empty())
    btnMenu_ = AddCaptionButton("BtnMenu", ImgBtnMenu, BtnMenuHint);
  if ((formBtns_ & TbiSkin) && !ImgBtnSkin.Empty())
    btnSkin_ = AddCaptionButton("BtnSkin", ImgBtnSkin, BtnSkinHint);
}

void TDDUIForm::PlaceCaptionButtons() {
  // The row's right end is 4 pixels inside the right margin, shifted by btnRightFix_; its top is
  // the inner top plus btnTopFix_.
  LineUpCaptionButtons(OutAlphaBox.Top + btnTopFix_,
                       Width() + btnRightFix_ - OutAlphaBox.Right - 4);
}

void TDDUIForm::LineUpCaptionButtons(int top, int right) {
  // Right to left; the restore button shares the maximise button's place.
  for (TDFButton *b : {btnClose_, btnMax_, btnMin_, btnMenu_, btnSkin_}) {
    if (!b)
      continue;
    b->SetBounds(right - b->Width(), top, b->Width(), b->Height());
    if (b == btnMax_ && btnRestore_)
      btnRestore_->SetBounds(b->Left(), top, btnRestore_->Width(), btnRestore_->Height());
    // Each button ends btnMargin_ left of the previous one. E.g. right 500, a close button 30 wide
    // and a margin of 2: close spans 470 to 500, and maximise ends at 468.
    right = b->Left() - btnMargin_;
  }
  // Maximise hides only when the form is maximised and a restore button can stand in its place;
  // both are set through the plain control setter.
  const bool maximised = formState_ == TFormState::TisMax;
  if (btnMax_)
    btnMax_->TDduiControl::SetVisible(!maximised || !btnRestore_);
  if (btnRestore_)
    btnRestore_->TDduiControl::SetVisible(maximised);
}

// Listed in the reverse of LineUpCaptionButtons' order, so the first button that exists is the
// leftmost; a hidden maximise button still counts.
TDFButton *TDDUIForm::LeftmostButton() const {
  for (TDFButton *b : {btnSkin_, btnMenu_, btnMin_, btnMax_, btnClose_})
    if (b)
      return b;
  return nullptr;
}

int TDDUIForm::CaptionButtonsLeft() const {
  const TDFButton *leftmost = LeftmostButton();
  // Without any buttons, the title may run to the inner right edge.
  return leftmost ? leftmost->Left() : Width() - OutAlphaBox.Right;
}

void TDDUIForm::ComputeRects() {
  const int W = Width();
  const int top = OutAlphaBox.Top;
  captionRect_ = {OutAlphaBox.Left, top, W - OutAlphaBox.Right, top + kCaptionHeight};
  logoRect_ = {};
  const TSize logo = LogicalSize(ImgLogo), picture = LogicalSize(ImgCaption);
  // Centred in the caption band: a logo 20 high gets top + LogoTopFix + 5.
  if (!ImgLogo.Empty())
    logoRect_ = TRect::fromSize(OutAlphaBox.Left + LogoLeftFix + 4,
                                top + LogoTopFix + (kCaptionHeight - logo.height) / 2, logo.width,
                                logo.height);
  const int titleLeft =
      ImgLogo.Empty() ? OutAlphaBox.Left + TitleLeftFix + 4 : logoRect_.right + TitleLeftFix + 4;
  if (!ImgCaption.Empty()) {
    titleRect_ =
        TRect::fromSize(titleLeft, top + TitleTopFix + (kCaptionHeight - picture.height) / 2,
                        picture.width, picture.height);
    return;
  }
  // An empty caption is measured as "Ag" so that the title rect keeps the height of a text line.
  const TSize text = MeasureSurfaceText(captionFont_, caption_.empty() ? "Ag" : caption_);
  int right = CaptionButtonsLeft() - 4;
  // A positive TitleEnd also caps the right end. A title whose full width would pass that cap gets
  // an empty rect and is not drawn at all.
  if (TitleEnd > 0) {
    right = std::min(right, TitleEnd - 4);
    if (titleLeft + text.width > right) {
      titleRect_ = {};
      return;
    }
  }
  const int titleTop = top + TitleTopFix + (kCaptionHeight - text.height) / 2;
  // Otherwise the rect runs to the buttons, never narrower than zero, and DrawLogoAndTitle ends a
  // longer title with an ellipsis.
  titleRect_ = {titleLeft, titleTop, std::max(titleLeft, right), titleTop + text.height};
}

void TDDUIForm::DrawLogoAndTitle() {
  if (!ImgLogo.Empty())
    DrawPngAt(ImgLogo, surface_, logoRect_);
  if (!ImgCaption.Empty()) {
    DrawPngAt(ImgCaption, surface_, titleRect_);
    return;
  }
  if (!caption_.empty() && !titleRect_.isEmpty())
    DrawSurfaceText(surface_, captionFont_, titleRect_,
                    platform::tfLeft | platform::tfVCenter | platform::tfSingleLine |
                        platform::tfEndEllipsis | platform::tfNoPrefix,
                    caption_);
}

// Batched so that children moved during the pass push nothing. Each visible child retakes its
// background from the surface as drawn so far, then draws.
void TDDUIForm::ComposeChildren() {
  const bool batch = batch_;
  batch_ = true;
  for (TDduiControl *child : Children()) {
    if (auto *windowed = dynamic_cast<TDduiParentControl *>(child);
        windowed && windowed->DrawsOnTopLayer)
      continue; // painted by PaintTopLayer
    // A hidden control takes the background under it when it is shown.
    if (!child->Visible())
      continue;
    child->RebuildBack(true);
    RedrawControl(child, false);
  }
  batch_ = batch;
}

void TDDUIForm::RedrawControl(TDduiControl *control, bool push) {
  if (control == this) {
    RedrawAll();
    return;
  }
  // What lies under a hidden control is its parent's since the hide uncovered it.
  if (!control->ShowingOnTop())
    return;
  // A snapshot taken at a different rect is stale, so the background is retaken before drawing.
  const TRect rect = control->ComputeRect();
  if (!control->HasSnapshot() || control->SnapshotRect() != rect)
    control->RebuildBack(true);
  switch (control->Kind()) {
  case TControlKind::ckGraphic: {
    // A graphic control's snapshot is restored only when every ancestor below the form is at least
    // its size; otherwise it draws over the surface as it stands.
    if (AncestorsCover(control))
      RestoreRect(surface_, control->Snapshot(), rect);
    const TClipToControl clip(surface_, rect);
    control->DrawTo(surface_);
    break;
  }
  case TControlKind::ckParent:
  case TControlKind::ckFrame: {
    // Parent and frame controls always put back their background. Only a TDduiParentControl draws
    // itself here, then each visible child is drawn in turn; SuppressDrawing skips both.
    RestoreRect(surface_, control->Snapshot(), rect);
    auto *windowed = dynamic_cast<TDduiParentControl *>(control);
    if (!(windowed && windowed->SuppressDrawing)) {
      if (windowed) {
        const TClipToControl clip(surface_, rect);
        windowed->DrawTo(surface_);
      }
      const bool batch = batch_;
      batch_ = true;
      for (TDduiControl *child : control->Children()) {
        if (!child->Visible())
          continue;
        child->RebuildBack(true); // its own children take theirs as it draws them
        // Graphic, frame and parent children are redrawn recursively without pushing; any other
        // child is left to OnBackGroundPaint.
        if (child->Kind() == TControlKind::ckGraphic || dynamic_cast<TDduiFrameControl *>(child) ||
            dynamic_cast<TDduiParentControl *>(child))
          RedrawControl(child, false);
        else if (OnBackGroundPaint)
          OnBackGroundPaint(child);
      }
      batch_ = batch;
    }
    break;
  }
  }
  // Recursive calls pass false, so a control and everything in it reach the window in one push.
  if (push)
    PushRect(control, rect);
}

void TDDUIForm::ControlChanged(TDduiControl *control) {
  ReleaseIfUnreachable(control);
  if (CanRedraw())
    RedrawControl(control, true);
}

void TDDUIForm::ControlVisibilityChanged(TDduiControl *control) {
  ReleaseIfUnreachable(control);
  // The surface under a control shown is the parent's look now, whatever it was when the
  // control hid; shown where it cannot be drawn yet, it takes that look at its next draw.
  if (control->Visible() && !CanRedraw())
    control->ForgetSnapshot();
  if (!CanRedraw() || !ParentShowing(control))
    return;
  if (control->Visible()) {
    control->RebuildBack(true);
    RedrawControl(control, true);
  } else {
    EraseHidden(control);
  }
}

// A control that was hidden or disabled (or sits in one) gives up the keyboard and the pointer.
void TDDUIForm::ReleaseIfUnreachable(TDduiControl *control) {
  // Focus is dropped when the focused control is in the changed subtree and is either not showing
  // or not enabled; hover is dropped only when it is not showing.
  if (focused_ && IsAncestorOrSelf(control, focused_) &&
      !(focused_->ShowingOnTop() && focused_->EnabledOnTop()))
    SetFocusedControl(nullptr);
  if (hover_ && IsAncestorOrSelf(control, hover_) && !hover_->ShowingOnTop())
    hover_ = nullptr;
}

// Allows drawing into the surface while the form is hidden or batched; CanPush also needs the form
// shown and no batch underway.
bool TDDUIForm::CanRedraw() const {
  return !resizing_ && !globalLock_ && !minimized_ && !loading_ && !surface_.Empty();
}

bool TDDUIForm::ParentShowing(const TDduiControl *control) const {
  const TDduiControl *parent = control->Parent();
  return parent == this || (parent && parent->ShowingOnTop());
}

// Puts back, once, what the control covered; from now on its redraws paint nothing.
void TDDUIForm::EraseHidden(TDduiControl *control) {
  // A graphic control is erased only when EraseWhenHidden is set; other kinds are erased whenever
  // they have a snapshot.
  if (control->Kind() == TControlKind::ckGraphic && !control->EraseWhenHidden)
    return;
  if (!control->HasSnapshot())
    return; // never drawn
  const TRect rect = control->SnapshotRect();
  RestoreRect(surface_, control->Snapshot(), rect);
  PushArea(control, rect);
}

// A lighter repaint for hover and press. A graphic control draws only its state, and only a
// caption button or a control with RepaintOnStateChange does so; other kinds get a full redraw
// only when RepaintOnStateChange is set.
void TDDUIForm::ControlStateChanged(TDduiControl *control) {
  if (loading_ || surface_.Empty() || minimized_)
    return;
  if (!control->ShowingOnTop())
    return;
  if (control->Kind() == TControlKind::ckGraphic) {
    if (!dynamic_cast<TDFButton *>(control) && !control->RepaintOnStateChange)
      return;
    const TRect rect = control->ComputeRect();
    if (control->HasSnapshot() && control->SnapshotRect() == rect)
      RestoreRect(surface_, control->Snapshot(), rect);
    else
      control->RebuildBack(true);
    {
      const TClipToControl clip(surface_, rect);
      control->DrawState(surface_);
    }
    PushRect(control, rect);
    return;
  }
  if (control->RepaintOnStateChange)
    RedrawControl(control, true);
}

void TDDUIForm::ControlRemoved(TDduiControl *control) {
  // Clears every pointer that held the removed control or any of its descendants, so no later
  // event reaches it.
  for (TDduiControl **slot : {&hover_, &capture_, &focused_, &hintOwner_, &dragTarget_})
    if (*slot && IsAncestorOrSelf(control, *slot))
      *slot = nullptr;
  // The owner is dropped without running its close callback.
  if (popupOwner_ && IsAncestorOrSelf(control, popupOwner_))
    ClearPopupOwner(popupOwner_);
  for (TDFButton **b : {&btnClose_, &btnMax_, &btnRestore_, &btnMin_, &btnMenu_, &btnSkin_})
    if (*b == control)
      *b = nullptr;
}

void TDDUIForm::ControlMoved(TDduiControl *control) {
  const TRect rect = control->ComputeRect();
  // A control never drawn, or drawn and hidden since, has nothing to take away. Inside a redraw
  // (or under the lock) what is underway paints the window anew, and the control's next draw
  // retakes its background where it is then.
  if (!control->HasSnapshot() || control->SnapshotRect() == rect || !control->ShowingOnTop() ||
      !CanRedraw() || batch_)
    return;
  // The background goes back at the old place and the control is redrawn at the new one; then the
  // old area and the new rect are pushed, in that order.
  const TRect old = control->SnapshotRect();
  RestoreRect(surface_, control->Snapshot(), old);
  RedrawControl(control, false);
  PushArea(control, old);
  PushRect(control, rect);
}

// --- pushing ---------------------------------------------------------------------------------

bool TDDUIForm::CanPush() const {
  return !loading_ && shown_ && !globalLock_ && !batch_ && !minimized_ && !surface_.Empty();
}

void TDDUIForm::PushSurface() {
  if (!CanPush())
    return;
  // The hook may draw over the surface just before it reaches the window, on full and partial
  // pushes alike.
  if (OnDduiFormPaint)
    OnDduiFormPaint(this, surface_);
  window_->push(surface_.Bits(), surface_.Width(), surface_.Height(), surface_.Scale);
}

void TDDUIForm::PushRect(TDduiControl *control, const TRect &rect) {
  if (control != this && !control->ShowingOnTop())
    return;
  PushArea(control, rect);
}

// Asks the window to shift pixels it already shows by step instead of pushing the rect. This is
// refused while either paint hook is set, because shifted pixels would skip the hook, and when the
// push is not allowed; the call then returns false.
bool TDDUIForm::ScrollPushed(TDduiControl *control, const TRect &rect, int step) {
  if (!CanPush() || OnTopLayerControlPaint || OnDduiFormPaint ||
      (control != this && !control->ShowingOnTop()))
    return false;
  return window_->scrollRect(surface_.ToDevice(rect), step, surface_.Width(), surface_.Height(),
                             surface_.Scale);
}

void TDDUIForm::PushArea(TDduiControl *control, const TRect &rect) {
  if (!CanPush())
    return;
  // Top-layer controls that overlap the rect are painted by the hook before the push.
  PaintTopLayer(control, rect);
  if (OnDduiFormPaint)
    OnDduiFormPaint(this, surface_);
  window_->pushRect(surface_.Bits(), surface_.Width(), surface_.Height(), surface_.ToDevice(rect),
                    surface_.Scale);
}

void TDDUIForm::PaintTopLayer(TDduiControl *control, const TRect &rect) {
  if (!OnTopLayerControlPaint)
    return;
  for (TDduiControl *child : Children()) {
    auto *windowed = dynamic_cast<TDduiParentControl *>(child);
    // Only direct children that draw on the top layer, are showing, overlap the rect and are not
    // the control being pushed; OnAllowUpdateTopLayer may veto each one.
    if (!windowed || !windowed->DrawsOnTopLayer || child == control || !child->ShowingOnTop() ||
        child->ComputeRect().intersected(rect).isEmpty())
      continue;
    bool allow = true;
    if (OnAllowUpdateTopLayer)
      OnAllowUpdateTopLayer(child, allow);
    if (allow)
      OnTopLayerControlPaint(child, surface_);
  }
}

// --- maximise, restore, minimise, close ------------------------------------------------------

void TDDUIForm::PlaceOverWorkArea() {
  const TRect work = platform::workArea();
  // The margins are placed outside the work area, so the inner box fills it exactly. E.g. a work
  // area 1920×1040 at 0,0 with 5-pixel margins gives bounds -5,-5 and 1930×1050.
  TDduiParentControl::SetBounds(work.left - OutAlphaBox.Left, work.top - OutAlphaBox.Top,
                                work.width() + OutAlphaBox.Left + OutAlphaBox.Right,
                                work.height() + OutAlphaBox.Top + OutAlphaBox.Bottom);
  SyncWindowGeometry();
}

void TDDUIForm::Maximize() {
  if (formState_ == TFormState::TisMax)
    return;
  // The lock keeps anything moved during the rebuild from pushing halfway; the finished surface is
  // pushed once after unlocking.
  globalLock_ = true;
  restoreBounds_ = BoundsRect();
  formState_ = TFormState::TisMax;
  PlaceOverWorkArea();
  Rebuild();
  globalLock_ = false;
  PushSurface();
  if (OnDduiFormMax)
    OnDduiFormMax(this);
}

void TDDUIForm::Restore() {
  if (formState_ != TFormState::TisMax)
    return;
  globalLock_ = true;
  formState_ = TFormState::TisNormal;
  // A restoreBounds_ with left -1 and no width counts as never saved, and the bounds are then left
  // as they are.
  if (restoreBounds_.left != -1 || restoreBounds_.width() > 0) {
    TDduiParentControl::SetBounds(restoreBounds_.left, restoreBounds_.top, restoreBounds_.width(),
                                  restoreBounds_.height());
    SyncWindowGeometry();
  }
  Rebuild();
  globalLock_ = false;
  PushSurface();
  if (OnDduiFormRestore)
    OnDduiFormRestore(this);
}

void TDDUIForm::Minimize() {
  // Only the main form minimises; any other form closes instead.
  if (this != mainForm) {
    Close();
    return;
  }
  minimized_ = true;
  window_->showMinimized();
  GeometryChanged();
  if (OnMinimize)
    OnMinimize(this);
}

void TDDUIForm::minimizedChanged(bool minimized) {
  // Acts only when leaving the minimised state that Minimize recorded. A maximised form is placed
  // over the work area again before the full redraw.
  if (minimized || !minimized_)
    return;
  minimized_ = false;
  if (formState_ == TFormState::TisMax)
    PlaceOverWorkArea();
  GeometryChanged();
  RedrawAll();
  if (OnFormMintoNormal)
    OnFormMintoNormal(this);
}

// Regaining focus also ends a minimised state. Losing it closes an open popup unless focus went to
// one of the program's own windows and the popup asks to stay. The focused control hears the
// change without losing its place in focused_.
void TDDUIForm::focusChanged(bool focused) {
  if (focused && minimized_)
    minimizedChanged(false);
  if (!focused && !PopupStaysOnFocusMove())
    ClosePopupUnlessWithin(nullptr);
  if (focused_)
    focused_->FocusChanged(focused);
}

void TDDUIForm::CaptionButtonClick(TDFButton *button) {
  if (button == btnClose_) {
    Close();
  } else if (button == btnMax_) {
    Maximize();
  } else if (button == btnRestore_) {
    Restore();
  } else if (button == btnMin_) {
    Minimize();
  } else if (button == btnMenu_) {
    if (OnBtnMenuClick)
      OnBtnMenuClick(button);
    // The menu drops down under the menu button after OnBtnMenuClick has run.
    if (BtnPopuMenu)
      BtnPopuMenu->PopupUnder(*button);
  } else if (button == btnSkin_) {
    if (OnBtnSkinClick)
      OnBtnSkinClick(button);
  }
}

// F10 opens the caption's menu as it opens a desktop application's main menu.
bool TDDUIForm::OpenMenuByKey() {
  // Returns false, leaving F10 unhandled, when there is no menu or no menu button, or when that
  // button is not showing.
  if (!BtnPopuMenu || !btnMenu_ || !btnMenu_->ShowingOnTop())
    return false;
  CaptionButtonClick(btnMenu_);
  BtnPopuMenu->HighlightFirstItem();
  return true;
}

TDFButton *TDDUIForm::Button(const std::string &name) const {
  for (TDFButton *b : {btnClose_, btnMax_, btnRestore_, btnMin_, btnMenu_, btnSkin_})
    if (b && b->Name == name)
      return b;
  return nullptr;
}

// --- focus, capture, hover -------------------------------------------------------------------

void TDDUIForm::SetFocusedControl(TDduiControl *control) {
  // focused_ is switched before either notification, so the old control's FocusChanged(false)
  // already sees the new value. The window takes keyboard focus only when there is a new control.
  if (control == focused_)
    return;
  TDduiControl *old = focused_;
  focused_ = control;
  if (old)
    old->FocusChanged(false);
  if (focused_) {
    window_->setFocus();
    focused_->FocusChanged(true);
  }
}

void TDDUIForm::SetCaptureControl(TDduiControl *control) {
  capture_ = control;
}

namespace {

// Depth-first in FocusOrder: a child that can take focus comes before its descendants, and
// children of controls that cannot take focus are still visited.
void CollectFocusable(const TDduiControl *control, std::vector<TDduiControl *> &out) {
  for (TDduiControl *child : FocusOrder(control)) {
    if (child->CanFocus())
      out.push_back(child);
    CollectFocusable(child, out);
  }
}

} // namespace

std::vector<TDduiControl *> TDDUIForm::FocusChain() const {
  std::vector<TDduiControl *> chain;
  CollectFocusable(this, chain);
  return chain;
}

void TDDUIForm::FocusNext(bool backwards) {
  const std::vector<TDduiControl *> order = FocusChain();
  if (order.empty())
    return;
  auto it = std::find(order.begin(), order.end(), focused_);
  // With nothing focused, the start index is the last for Tab and the first for Shift+Tab, so the
  // step lands on the first or the last control. E.g. with 4 controls, index 0 going backwards
  // gives (0+4-1)%4 = 3.
  std::size_t index =
      it == order.end() ? (backwards ? 0 : order.size() - 1) : std::size_t(it - order.begin());
  index = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
  SetFocusedControl(order[index]);
  order[index]->TabbedIn(backwards);
}

// --- file drags -----------------------------------------------------------------------------

TDduiControl *TDDUIForm::DropTargetAt(platform::Point p) {
  // The nearest ancestor with a drop sink takes the drag; if that control is disabled, the drag
  // goes nowhere rather than to a further ancestor.
  for (TDduiControl *c = ControlAt(p.x, p.y); c; c = c->Parent())
    if (c->DropSink())
      return c->EnabledOnTop() ? c : nullptr;
  return nullptr;
}

platform::DragData TDDUIForm::InTargetCoordinates(TDduiControl *target,
                                                  platform::DragData data) const {
  // Makes the point relative to the target's top-left; the form itself needs no shift.
  const TPoint origin = target == this ? TPoint{} : target->ToTopLayer({0, 0});
  data.point = {data.point.x - origin.x, data.point.y - origin.y};
  return data;
}

platform::DropEffect TDDUIForm::MoveDragTo(TDduiControl *target, const platform::DragData &data) {
  // Leaves the previous target, if it still has a sink, before entering the new one; a null target
  // answers None.
  if (dragTarget_ && dragTarget_->DropSink())
    dragTarget_->DropSink()->DragLeave(dragTarget_);
  dragTarget_ = target;
  return target ? target->DropSink()->DragEnter(target, InTargetCoordinates(target, data))
                : platform::DropEffect::None;
}

platform::DropEffect TDDUIForm::dragOver(const platform::DragData &data) {
  TDduiControl *target = DropTargetAt(data.point);
  if (target != dragTarget_)
    return MoveDragTo(target, data);
  return target ? target->DropSink()->DragOver(target, InTargetCoordinates(target, data))
                : platform::DropEffect::None;
}

void TDDUIForm::dragLeave() {
  MoveDragTo(nullptr, {});
}

platform::DropEffect TDDUIForm::drop(const platform::DragData &data) {
  TDduiControl *target = DropTargetAt(data.point);
  // A drop onto a new target still gets DragEnter first, then Drop.
  if (target != dragTarget_)
    MoveDragTo(target, data);
  dragTarget_ = nullptr; // a drop ends the drag without a leave
  return target ? target->DropSink()->Drop(target, InTargetCoordinates(target, data))
                : platform::DropEffect::None;
}

void TDDUIForm::SetCursorShape(CursorShape shape) {
  if (shape == cursor_)
    return;
  cursor_ = shape;
  window_->setCursor(shape);
}

// Empty text hides the hint only when this control owns it, so one control cannot hide another's
// hint.
void TDDUIForm::ShowHintFor(TDduiControl *control, const std::string &text, TPoint p) {
  if (text.empty()) {
    if (hintOwner_ == control) {
      hintOwner_ = nullptr;
      window_->hideHint();
    }
    return;
  }
  hintOwner_ = control;
  window_->showHint(text, {p.x, p.y});
}

// The old control hears MouseLeave and loses its hint first. Graphic controls reset the cursor to
// the arrow, and a control with its own cursor sets it; otherwise the cursor stays as it was.
void TDDUIForm::SetHover(TDduiControl *control, platform::Point p) {
  if (control == hover_)
    return;
  TDduiControl *old = hover_;
  hover_ = control;
  if (old) {
    old->MouseLeave();
    if (hintOwner_ == old) {
      hintOwner_ = nullptr;
      window_->hideHint();
    }
  }
  if (!control)
    return;
  if (control->Kind() == TControlKind::ckGraphic)
    SetCursorShape(CursorShape::Arrow);
  if (control->Cursor != CursorShape::Arrow)
    SetCursorShape(control->Cursor);
  control->MouseEnter();
  if (control->Showhint && !control->Hint.empty()) {
    hintOwner_ = control;
    window_->showHint(control->Hint, p);
  }
}

// --- pointer and keys ------------------------------------------------------------------------

void TDDUIForm::UpdateHover(platform::Point p, unsigned modifiers) {
  // A captured control gets every move, even outside it, and hover stays frozen. Otherwise the
  // control under the pointer is the target, and the form itself counts as no target, whose moves
  // go to FormMouseMove. A disabled control is hovered by nothing and gets no move.
  TDduiControl *target = capture_;
  if (!target) {
    target = ControlAt(p.x, p.y);
    if (target == this || !target->EnabledOnTop())
      target = target == this ? nullptr : target;
  }
  const bool usable = target && target->EnabledOnTop();
  if (!capture_)
    SetHover(usable ? target : nullptr, p);
  if (target && usable) {
    const TPoint origin = target->ToTopLayer({0, 0});
    target->MouseMove(modifiers, p.x - origin.x, p.y - origin.y);
  } else if (!target) {
    FormMouseMove(p, modifiers);
  }
}

void TDDUIForm::mouseMove(platform::Point p, unsigned modifiers) {
  UpdateHover(p, modifiers);
}

// An open popup closes first, unless the new owner is that popup's owner or lies inside it; its
// close callback is then replaced without being called. The watch's callback closes the popup.
void TDDUIForm::SetPopupOwner(TDduiControl *owner, std::function<void()> close,
                              std::function<bool(int, TShiftState)> keys,
                              std::function<bool()> keepOnFocusMove) {
  ClosePopupUnlessWithin(owner);
  popupOwner_ = owner;
  closePopup_ = std::move(close);
  popupKeys_ = std::move(keys);
  popupKeepOnFocusMove_ = std::move(keepOnFocusMove);
  popupDeactivation_ =
      std::make_unique<platform::DeactivationWatch>([this] { ClosePopupUnlessWithin(nullptr); });
}

// Does nothing unless owner is the current owner, so a stale owner cannot clear a newer popup.
void TDDUIForm::ClearPopupOwner(const TDduiControl *owner) {
  if (popupOwner_ != owner)
    return;
  popupOwner_ = nullptr;
  closePopup_ = nullptr;
  popupKeys_ = nullptr;
  popupKeepOnFocusMove_ = nullptr;
  popupDeactivation_.reset();
}

bool TDDUIForm::PopupStaysOnFocusMove() const {
  return popupKeepOnFocusMove_ && window_->focusWentToOwnWindow() && popupKeepOnFocusMove_();
}

void TDDUIForm::ClosePopupUnlessWithin(const TDduiControl *target) {
  if (!closePopup_ || (target && popupOwner_ && IsAncestorOrSelf(popupOwner_, target)))
    return;
  // The callback is moved out and the owner cleared before it runs, so a close that opens a new
  // popup or calls back here is neither undone nor repeated.
  const std::function<void()> close = std::move(closePopup_);
  ClearPopupOwner(popupOwner_);
  close();
}

void TDDUIForm::mousePress(platform::MouseButton button, platform::Point p, unsigned modifiers) {
  TDduiControl *target = ControlAt(p.x, p.y);
  // A press outside the popup owner closes the popup. A press on a disabled control is dropped;
  // otherwise the control captures the pointer and takes focus if it can before MouseDown. On the
  // form itself, only the left button starts a press.
  ClosePopupUnlessWithin(target);
  if (target != this) {
    if (!target->EnabledOnTop())
      return;
    capture_ = target;
    if (target->CanFocus())
      SetFocusedControl(target);
    const TPoint origin = target->ToTopLayer({0, 0});
    target->MouseDown(button, modifiers, p.x - origin.x, p.y - origin.y);
    return;
  }
  if (button == platform::MouseButton::Left)
    FormMousePress(p);
}

void TDDUIForm::mouseRelease(platform::MouseButton button, platform::Point p, unsigned modifiers) {
  if (capture_) {
    TDduiControl *target = capture_;
    // Only the left button's release ends capture, so a right click during a drag keeps it. Hover
    // is then recomputed without the left-button flag, so the move is not taken as a drag.
    if (button == platform::MouseButton::Left)
      capture_ = nullptr;
    const TPoint origin = target->ToTopLayer({0, 0});
    target->MouseUp(button, modifiers, p.x - origin.x, p.y - origin.y);
    if (!capture_)
      UpdateHover(p, modifiers & ~unsigned(platform::modLeftButton));
    return;
  }
  if (button == platform::MouseButton::Left)
    FormMouseRelease(p);
}

void TDDUIForm::mouseDoubleClick(platform::MouseButton button, platform::Point p, unsigned) {
  TDduiControl *target = ControlAt(p.x, p.y);
  if (target != this) {
    if (target->EnabledOnTop()) {
      const TPoint origin = target->ToTopLayer({0, 0});
      target->DblClick(p.x - origin.x, p.y - origin.y);
    }
    return;
  }
  // A left double-click in the caption toggles between maximised and normal, but only when the
  // form offers a maximise button.
  if (button != platform::MouseButton::Left || !captionRect_.contains({p.x, p.y}) ||
      !(formBtns_ & TbiMaximize))
    return;
  if (formState_ == TFormState::TisMax)
    Restore();
  else
    Maximize();
}

void TDDUIForm::mouseWheel(int delta, platform::Point p, unsigned modifiers) {
  // The focused control, when there is one, gets the wheel before the control under the pointer.
  // An unhandled wheel bubbles up through ancestors, stopping below the form.
  for (TDduiControl *c = focused_ ? focused_ : ControlAt(p.x, p.y); c && c != this;
       c = c->Parent()) {
    const TPoint origin = c->ToTopLayer({0, 0});
    if (c->MouseWheel(delta, modifiers, p.x - origin.x, p.y - origin.y))
      return;
  }
}

void TDDUIForm::mouseLeave() {
  if (!capture_)
    SetHover(nullptr, {});
  if (logoHovered_) {
    logoHovered_ = false;
    if (hintOwner_ == nullptr)
      window_->hideHint();
  }
  window_->hideHint();
  if (OnDduiFormLeave)
    OnDduiFormLeave(this);
}

bool TDDUIForm::keyPress(int key, unsigned modifiers, const std::string &text) {
  // The handler may close the popup and drop itself.
  if (const auto keys = popupKeys_; keys && keys(key, modifiers))
    return true;
  // Order: popup keys, the focused control's KeyDown, OnKeyDown, F10, menu shortcuts, Escape in a
  // modal dialog, Tab, and typed text last; each runs only when nothing before it handled the key.
  bool handled = focused_ && focused_->KeyDown(key, modifiers);
  if (!handled && OnKeyDown)
    OnKeyDown(this, key, modifiers, handled);
  if (!handled && TShortCut{platform::keyF10, 0}.Matches(key, modifiers))
    handled = OpenMenuByKey();
  if (!handled && BtnPopuMenu)
    handled = BtnPopuMenu->HandleShortCut(modifiers, key);
  // A dialog's Escape is its close button.
  if (!handled && key == platform::keyEscape && modalLoop_->isRunning() && btnClose_ &&
      btnClose_->ShowingOnTop()) {
    Close();
    return true;
  }
  if (!handled && key == platform::keyTab) {
    FocusNext(modifiers & platform::modShift);
    return true;
  }
  // Text whose first byte is below 0x20 is a control character and is not typed; UTF-8 lead bytes
  // are 0x80 or above, so they pass.
  const bool printable = !text.empty() && static_cast<unsigned char>(text[0]) >= 0x20;
  if (!handled && focused_ && printable)
    handled = focused_->KeyPress(text);
  return handled;
}

bool TDDUIForm::keyRelease(int key, unsigned modifiers) {
  return focused_ && focused_->KeyUp(key, modifiers);
}

// Committed input-method text goes straight to KeyPress without the printable check that typed
// keys pass through.
void TDDUIForm::inputMethodCommit(const std::string &text) {
  if (focused_)
    focused_->KeyPress(text);
}

void TDDUIForm::inputMethodPreedit(const std::string &text) {
  if (focused_)
    focused_->InputMethodPreedit(text);
}

TResizeZone TDDUIForm::ZoneAt(int x, int y) const {
  const int W = Width(), H = Height();
  // Each edge zone covers the whole margin and 4 pixels inside it, and corners take precedence
  // over edges. E.g. with a left margin of 5, x from 0 to 9 is on the left edge.
  const bool left = x <= OutAlphaBox.Left + 4, right = x >= W - OutAlphaBox.Right - 4;
  const bool top = y <= OutAlphaBox.Top + 4, bottom = y >= H - OutAlphaBox.Bottom - 4;
  if (top && left)
    return TResizeZone::TrzTopLeft;
  if (top && right)
    return TResizeZone::TrzTopRight;
  if (bottom && left)
    return TResizeZone::TrzBottomLeft;
  if (bottom && right)
    return TResizeZone::TrzBottomRight;
  if (left)
    return TResizeZone::TrzLeft;
  if (right)
    return TResizeZone::TrzRight;
  if (top)
    return TResizeZone::TrzTop;
  if (bottom)
    return TResizeZone::TrzBottom;
  return TResizeZone::TrzNone;
}

void TDDUIForm::FormMouseMove(platform::Point p, unsigned modifiers) {
  const bool leftDown = modifiers & platform::modLeftButton;
  // 1. Resize zones.
  if (formState_ == TFormState::TisNormal && SupportReSize && ResizeEnabled) {
    // Without the left button, the zone under the pointer is recorded and shown by the cursor.
    // While the button is held over a recorded zone, moves resize the form and never reach the
    // logo or the window-move handling.
    if (!leftDown) {
      zone_ = ZoneAt(p.x, p.y);
      SetCursorShape(ZoneCursor(zone_));
      if (zone_ != TResizeZone::TrzNone)
        return;
    } else if (zone_ != TResizeZone::TrzNone) {
      if (!resizing_)
        ResizeStep(zone_, p.x, p.y);
      return;
    }
  }
  // 2. Logo.
  if (LogoActive && !logoRect_.isEmpty()) {
    const bool over = logoRect_.contains({p.x, p.y});
    if (over && !logoHovered_) {
      logoHovered_ = true;
      if (!LogoHint.empty())
        window_->showHint(LogoHint, p);
    } else if (!over && logoHovered_) {
      logoHovered_ = false;
      if (window_->hintText() == LogoHint)
        window_->hideHint();
    }
    if (over)
      return;
  }
  // 3. The form's own move event, then moving the window.
  if (OnDduiFormMouseMove)
    OnDduiFormMouseMove(this, modifiers, p.x, p.y);
  // formPressed_ is cleared before startSystemMove, so one press starts one move; the desktop then
  // carries the drag.
  if (leftDown && formPressed_ && CanMove && formState_ == TFormState::TisNormal && !logoPressed_ &&
      (CanMoveAny || captionRect_.contains({p.x, p.y}))) {
    formPressed_ = false;
    window_->startSystemMove();
  }
}

void TDDUIForm::FormMousePress(platform::Point p) {
  formPressed_ = true;
  if (logoHovered_ && logoRect_.contains({p.x, p.y}))
    logoPressed_ = true;
}

void TDDUIForm::FormMouseRelease(platform::Point p) {
  formPressed_ = false;
  SetCursorShape(CursorShape::Arrow);
  if (logoPressed_) {
    logoPressed_ = false;
    if (logoRect_.contains({p.x, p.y}) && OnLogoClick)
      OnLogoClick(this);
    return;
  }
  if (OnDduiFormClick)
    OnDduiFormClick(this);
}

// x and y are the pointer in form coordinates. A left or top edge moves by the pointer's distance
// from the inner margin, and a right or bottom edge sets the size to the pointer plus the outer
// margin. A change that would break the constraints (maximums default to the screen size) is
// dropped whole rather than clamped.
TRect TDDUIForm::ResizedBounds(TResizeZone zone, int x, int y) const {
  const platform::Size screen = platform::screenSize();
  const TRect work = platform::workArea();
  const int maxW = Constraints.MaxWidth ? Constraints.MaxWidth : screen.width;
  const int maxH = Constraints.MaxHeight ? Constraints.MaxHeight : screen.height;
  auto widthOk = [&](int w) { return w <= maxW && w >= Constraints.MinWidth; };
  auto heightOk = [&](int h) { return h <= maxH && h >= Constraints.MinHeight; };
  TRect b = BoundsRect();
  const bool left = zone == TResizeZone::TrzLeft || zone == TResizeZone::TrzTopLeft ||
                    zone == TResizeZone::TrzBottomLeft;
  const bool right = zone == TResizeZone::TrzRight || zone == TResizeZone::TrzTopRight ||
                     zone == TResizeZone::TrzBottomRight;
  const bool top = zone == TResizeZone::TrzTop || zone == TResizeZone::TrzTopLeft ||
                   zone == TResizeZone::TrzTopRight;
  const bool bottom = zone == TResizeZone::TrzBottom || zone == TResizeZone::TrzBottomLeft ||
                      zone == TResizeZone::TrzBottomRight;
  if (left) {
    const int dx = x - OutAlphaBox.Left;
    if (widthOk(b.width() - dx))
      b.left += dx;
  }
  if (right && widthOk(x + OutAlphaBox.Right))
    b.right = b.left + x + OutAlphaBox.Right;
  if (top) {
    int newTop = b.top + (y - OutAlphaBox.Top);
    // A top edge may go no lower than the work height minus the top margin minus 2, nor 20 pixels
    // above the work height. E.g. work 1040 with margin 5: min(1033, 1020) = 1020.
    newTop = std::min({newTop, work.height() - OutAlphaBox.Top - 2, work.height() - 20});
    if (heightOk(b.bottom - newTop))
      b.top = newTop;
  }
  if (bottom && heightOk(y + OutAlphaBox.Bottom))
    b.bottom = b.top + y + OutAlphaBox.Bottom;
  return b;
}

void TDDUIForm::ResizeStep(TResizeZone zone, int x, int y) {
  const TRect b = ResizedBounds(zone, x, y);
  if (b == BoundsRect())
    return;
  const bool sized = b.width() != Width() || b.height() != Height();
  // resizing_ makes CanRedraw refuse, so controls moved during the rebuild do not draw themselves.
  // globalLock_ holds pushes back until the single PushSurface at the end, and a pure move skips
  // the rebuild.
  resizing_ = true;
  TDduiParentControl::SetBounds(b.left, b.top, b.width(), b.height());
  SyncWindowGeometry();
  if (sized) {
    globalLock_ = true;
    Rebuild();
    globalLock_ = false;
  }
  resizing_ = false;
  if (sized && OnUserChangeFormSize)
    OnUserChangeFormSize(this);
  PushSurface();
}

} // namespace tarvo::ddui
