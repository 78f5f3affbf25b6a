/*
 * Builds and shows a skinned modal box. ShowBox refuses a second showing, Prepare makes the window
 * once and reuses it, Layout sizes the body and rebuilds the buttons for each showing, and Place
 * centres the window. The window draws its caption and message through the box's DrawContent. Keys
 * and button clicks both end in Answer, which stores ModalResult and closes, and the modal loop
 * returns that value.
 */
#include "DDUIMessageBox.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include "platform/Application.h"

#include <algorithm>

namespace tarvo::ddui {

using namespace platform;

TMsgBoxButton::TMsgBoxButton(TDDUIMessageForm *form, int result)
    : TDduiGraphicControl(form), Result(result) {
  // Each button carries its own answer, so a click only has to pass it to the window.
  Onclick = [form, result](TDduiControl *) { form->Answer(result); };
}

void TMsgBoxButton::SetFrames(const TPngImage &strip, int count) {
  frames_.clear();
  for (int i = 0; i < count; ++i)
    frames_.push_back(MatchScale(CutStateFrame(strip, count, i), DeviceScale()));
  // An empty strip gives the size of an empty picture.
  const TSize size = LogicalSize(frames_.empty() ? TPngImage() : frames_[0]);
  SetBounds(Left(), Top(), size.width, size.height);
}

//  pressed  hovered  focused  frame
//  yes      any      any      down (2)
//  no       yes      any      over (1)
//  no       no       yes      focused (3, action buttons)
//  no       no       no       normal (0)
int TMsgBoxButton::CurrentFrame() const {
  if (Pressed())
    return 2;
  if (Hovered())
    return 1;
  // Only four-frame strips have a focused frame, so the three-frame close button falls back to
  // normal.
  return Focused() && frames_.size() > 3 ? 3 : 0;
}

void TMsgBoxButton::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  const int frame = CurrentFrame();
  if (frame < int(frames_.size()))
    DrawPngAt(frames_[frame], surface, r);
  if (Caption.empty())
    return;
  const TSize text = MeasureSurfaceText(CaptionFont, Caption);
  // The caption is kept 2 pixels inside each side and centred, and longer text ends in an
  // ellipsis.
  const int w = std::min(text.width, Width() - 4);
  const TRect at = TRect::fromSize(r.left + (Width() - w) / 2, r.top + (Height() - text.height) / 2,
                                   w, text.height);
  DrawSurfaceText(surface, CaptionFont, at, tfLeft | tfSingleLine | tfEndEllipsis | tfNoPrefix,
                  Caption);
}

// --- the box window --------------------------------------------------------------------------

TDDUIMessageForm::TDDUIMessageForm() {
  CanMoveAny = true;
  CutPoint = TCutPoint::TcNone;
  KeepInWorkArea = true;
  SetFormBtns(0);
  OnKeyDown = [this](TDDUIForm *, int key, TShiftState, bool &handled) { KeyDown(key, handled); };
}

void TDDUIMessageForm::Answer(int result) {
  ModalResult = result;
  Close();
}

void TDDUIMessageForm::KeyDown(int key, bool &handled) {
  // Every key counts as handled unless it reaches the last branch.
  handled = true;
  if (key == keyEscape) {
    Answer(kind_ == mbYesNo ? mrNo : mrOk); // Escape never says yes
  } else if (key == keyReturn) {
    // Return answers the focused button; with no button focused it does nothing but is still
    // handled.
    if (auto *button = dynamic_cast<TMsgBoxButton *>(FocusedControl()))
      Answer(button->Result);
  } else if (yes_ && (key == keyLeft || key == keyUp || key == keyRight || key == keyDown)) {
    // Arrows act only in a Yes/No box and swap focus between its buttons; any other focus moves to
    // Yes.
    SetFocusedControl(FocusedControl() == yes_ ? no_ : yes_);
  } else {
    handled = false;
  }
}

void TDDUIMessageForm::DrawLogoAndTitle() {
  if (box_)
    box_->DrawContent(Surface());
}

// --- the component ---------------------------------------------------------------------------

TDDUIMessageBox::TDDUIMessageBox() {
  FontBtn.color = RGBColor(0x1d, 0x3b, 0x5e);
}

TDDUIMessageBox::~TDDUIMessageBox() = default;

TDDUIMessageForm &TDDUIMessageBox::Prepare(const std::string &title, const std::string &message,
                                           int buttons, int icon) {
  // The window is made once and kept for later showings; only its contents are rebuilt.
  if (!form_) {
    form_ = std::make_unique<TDDUIMessageForm>();
    form_->box_ = this;
  }
  title_ = title;
  message_ = message;
  icon_ = icon;
  Layout(*form_, buttons);
  return *form_;
}

void TDDUIMessageBox::Layout(TDDUIMessageForm &form, int buttons) {
  const int AW = AlphaWidth;
  const double scale = form.DeviceScale();
  const TSize skin = LogicalSize(ImgForm);
  const TSize btn = LogicalSize(CutStateFrame(ImgBtn, 4, 0));
  const TSize icons = LogicalSize(ImgMsg);
  // Grow the body for a long message: the skin tiled to the size it needs.
  TSize body = skin;
  grown_ = false;
  // An empty message is measured as "Ag" so the text still has a line height.
  textSize_ = MeasureSurfaceText(FontMsg, message_.empty() ? "Ag" : message_);
  // The body grows only when the skin has a valid split in both directions to tile by.
  if (FormSplit.HorValid() && FormSplit.VerValid()) {
    // The width assumes the message wraps onto three rows, so it takes a third of its one-line
    // width. The height leaves room for three text rows, the icons, the buttons and the margins.
    const TSize need{
        std::max(skin.width, icons.width + textSize_.width / 3 + 2 * AW + 10),
        std::max(skin.height, icons.height + 3 * textSize_.height + 2 * AW + btn.height + 14)};
    if (need.width != skin.width || need.height != skin.height) {
      body = need;
      grown_ = true;
      // Growing also sets the number of rows the message is drawn in back to 3.
      MsgRowCount = 3;
    }
  }
  TPngImage face =
      grown_ ? PrepareImage(ImgForm, FormSplit, body, scale) : MatchScale(ImgForm, scale);
  if (SkinColor != clNone)
    face = RecolorPng(face, SkinColor, 255);
  form.SetBounds(form.Left(), form.Top(), body.width, body.height);
  form.SetImgForm(face);
  form.SetUseSkin(true);

  // Buttons: close at the top right, the actions centred along the bottom.
  delete form.close_;
  // The buttons of the previous showing are deleted before new ones are made.
  delete form.yes_;
  delete form.no_;
  delete form.ok_;
  form.close_ = form.yes_ = form.no_ = form.ok_ = nullptr;
  // Anything but mbYesNo, mbOk or a value with bit 0x10 set gives kind 0: only the close button,
  // which answers No.
  form.kind_ = buttons == mbYesNo ? mbYesNo : (buttons & 0x10 || buttons == mbOk) ? mbOk : 0;
  const bool okBox = form.kind_ == mbOk;
  form.close_ = new TMsgBoxButton(&form, okBox ? mrOk : mrNo);
  form.close_->Name = "BtnClose";
  form.close_->Hint = BtnCloseHint;
  form.close_->SetFrames(ImgClose, 3);
  form.close_->SetBounds(body.width - AW - BtnCloseLeft - form.close_->Width(), AW,
                         form.close_->Width(), form.close_->Height());
  auto action = [&](int result, const std::string &caption, const char *name, int x) {
    auto *b = new TMsgBoxButton(&form, result);
    b->Name = name;
    b->TabStop = true;
    b->Caption = caption;
    b->CaptionFont = FontBtn;
    b->SetFrames(ImgBtn, 4);
    b->SetBounds(x, body.height - AW - 10 - btn.height, btn.width, btn.height);
    return b;
  };
  if (form.kind_ == mbYesNo) {
    // Two buttons 4 apart, centred: a body 300 wide and buttons 80 wide give x = (300 - 164) / 2 =
    // 68, with No at 152.
    const int x = (body.width - 2 * btn.width - 4) / 2;
    form.yes_ = action(mrYes, BtnCaptionYes, "BtnYes", x);
    form.no_ = action(mrNo, BtnCaptionNo, "BtnNo", x + btn.width + 4);
    form.SetFocusedControl(form.yes_);
  } else if (okBox) {
    form.ok_ = action(mrOk, BtnCaptionOk, "BtnOk", (body.width - btn.width) / 2);
    form.SetFocusedControl(form.ok_);
  }
  // Until a button or a key answers, the result is what the close button would give.
  form.ModalResult = okBox ? mrOk : mrNo;
  form.Loaded();
  form.RedrawAll();
}

void TDDUIMessageBox::DrawContent(TDduiSurface &surface) {
  const int AW = AlphaWidth, CH = CaptionHeight;
  const int W = form_->Width();
  const TSize logo = LogicalSize(ImgLogo);
  // Logo and title in the caption bar.
  int titleLeft = AW + CaptionLeftFix + 4;
  if (!ImgLogo.Empty()) {
    // The logo is centred vertically in the caption bar and pushes the title to its right.
    const TRect at = TRect::fromSize(AW + 4, AW + (CH - logo.height) / 2, logo.width, logo.height);
    DrawPngAt(ImgLogo, surface, at);
    titleLeft = at.right + 2;
  }
  const TSize title = MeasureSurfaceText(FontTitle, title_.empty() ? "Ag" : title_);
  const int closeWidth = form_->close_ ? form_->close_->Width() : 0;
  // The title stops 4 pixels before the close button, and longer text is cut with an ellipsis.
  const int titleRight = std::min(titleLeft + title.width, W - closeWidth - AW - 4);
  const int titleTop = AW + (CH - title.height) / 2;
  DrawSurfaceText(surface, FontTitle, {titleLeft, titleTop, titleRight, titleTop + title.height},
                  tfLeft | tfSingleLine | tfEndEllipsis | tfNoPrefix, title_);
  // The icon, then the message beside it.
  const TSize iconSize = LogicalSize(CutStateFrame(ImgMsg, 4, 0));
  const TRect iconArea = TRect::fromSize(AW + 4, AW + CH + 4, iconSize.width, iconSize.height);
  if (!ImgMsg.Empty()) {
    // Icons 0 to 3 are frames of the four-icon strip; miCustom draws ImgCustom at its own size.
    if (icon_ >= 0 && icon_ <= 3)
      DrawPngAt(CutStateFrame(ImgMsg, 4, icon_), surface, iconArea);
    else if (icon_ == miCustom && !ImgCustom.Empty()) {
      const TSize own = LogicalSize(ImgCustom);
      DrawPngAt(ImgCustom, surface,
                TRect::fromSize(iconArea.left, iconArea.top, own.width, own.height));
    }
  }
  const int th = textSize_.height;
  // Without an icon strip, the message starts AW + CH + 4 in from both the left and the top.
  const int top = ImgMsg.Empty() ? AW + CH + 4 : iconArea.top + th / 2;
  const int left = ImgMsg.Empty() ? AW + CH + 4 : iconArea.right + 2;
  // The text box holds MsgRowCount rows: a line height of 16 and 3 rows give 54 pixels.
  DrawSurfaceText(surface, FontMsg, {left, top, W - AW - 4, top + (th + 2) * MsgRowCount},
                  tfLeft | tfWordBreak | tfEndEllipsis | tfNoPrefix, message_);
}

void TDDUIMessageBox::Place(TDDUIForm *owner, bool centreOnScreen) {
  // The box is centred over the work area when asked to or when there is no owner, and otherwise
  // over the owner's bounds.
  const TRect area = centreOnScreen || !owner ? workArea() : owner->BoundsRect();
  form_->SetBounds(area.left + (area.width() - form_->Width()) / 2,
                   area.top + (area.height() - form_->Height()) / 2, form_->Width(),
                   form_->Height());
}

int TDDUIMessageBox::ShowBox(const std::string &title, const std::string &message,
                             const TMsgAnchor *anchor, bool centreOnScreen, TDDUIForm *owner,
                             int buttons, int icon) {
  // A request while a box is up answers mrNone without showing anything.
  if (showing_)
    return mrNone;
  showing_ = true;
  // An anchor's form takes the place of the given owner.
  if (anchor && anchor->Form)
    owner = anchor->Form;
  TDDUIMessageForm &form = Prepare(title, message, buttons, icon);
  Place(owner, centreOnScreen);
  // Alpha is mapped from 0..255 to the window's 0..1 opacity.
  form.Window().setOpacity(Alpha / 255.0);
  form.SetTopMost(true);
  const int result = form.ShowModal();
  // Every close forgets the pointer and the keyboard.
  for (TMsgBoxButton *b : {form.close_, form.yes_, form.no_, form.ok_})
    if (b)
      b->PinState(false, false);
  form.SetFocusedControl(nullptr);
  showing_ = false;
  // Anything but Yes or OK is reported as No.
  return result == mrYes || result == mrOk ? result : mrNo;
}

} // namespace tarvo::ddui
