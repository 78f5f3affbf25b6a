#pragma once

// A skinned modal message box: caption bar with logo, title and close button, an icon, a
// word-wrapped message and either one "OK" button or "Yes" and "No". The box window is built
// from the component's skin pictures, grown to long messages, and answers which button was
// chosen: 6 Yes, 7 No, 1 OK.

#include "DDUIForm.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvo::ddui {

class TDDUIMessageForm;

// A button of the box: the close button (normal, over, down) or an action button (normal,
// over, down, focused) with its caption. Releasing it over itself answers its result.
class TMsgBoxButton : public TDduiGraphicControl {
public:
  TMsgBoxButton(TDDUIMessageForm *form, int result);
  int Result;
  std::string Caption;
  TDduiFont CaptionFont;
  // Cuts the frames at the window's density and takes the frame size.
  void SetFrames(const TPngImage &strip, int count);
  int CurrentFrame() const;
  void DrawTo(TDduiSurface &surface) override;
  void FocusChanged(bool) override { Invalidate(); }

private:
  std::vector<TPngImage> frames_;
};

// Answers and button sets of ShowBox.
enum TMsgBoxAnswer { mrNone = 0, mrOk = 1, mrYes = 6, mrNo = 7 };
enum TMsgBoxButtons { mbYesNo = 3, mbOk = 4 };
enum TMsgBoxIcon { miWarning = 0, miError = 1, miInformation = 2, miQuestion = 3, miCustom = 4 };

// Places the box over a form instead of the screen.
struct TMsgAnchor {
  TDDUIForm *Form = nullptr;
};

// The box window: borderless, per-pixel alpha, moved by a drag anywhere off its buttons.
class TDDUIMessageForm : public TDDUIForm {
public:
  TDDUIMessageForm();
  // What the keys and buttons chose; the modal loop returns it.
  void Answer(int result);
  TMsgBoxButton *YesButton() const { return yes_; }
  TMsgBoxButton *NoButton() const { return no_; }
  TMsgBoxButton *OkButton() const { return ok_; }
  TMsgBoxButton *CloseButton() const { return close_; }

private:
  friend class TDDUIMessageBox;
  void DrawLogoAndTitle() override;
  void ComputeRects() override {}
  void CreateCaptionButtons() override {}
  void PlaceCaptionButtons() override {}
  void KeyDown(int key, bool &handled);

  class TDDUIMessageBox *box_ = nullptr;
  TMsgBoxButton *yes_ = nullptr, *no_ = nullptr, *ok_ = nullptr, *close_ = nullptr;
  int kind_ = 0;
};

class TDDUIMessageBox {
public:
  TDDUIMessageBox();
  ~TDDUIMessageBox();
  TDDUIMessageBox(const TDDUIMessageBox &) = delete;
  TDDUIMessageBox &operator=(const TDDUIMessageBox &) = delete;

  int Alpha = 255;
  int AlphaWidth = 8;
  int MsgRowCount = 3;
  int CaptionHeight = 30;
  int BtnCloseLeft = 4;
  int CaptionLeftFix = 0;
  TDduiFont FontTitle, FontMsg, FontBtn;
  TPngImage ImgForm;
  TDduiPadding FormSplit;
  TColor SkinColor = clNone;
  TPngImage ImgClose; // 3 frames: normal, over, down
  TPngImage ImgLogo;
  TPngImage ImgBtn; // 4 frames: normal, over, down, focused
  TPngImage ImgMsg; // 4 icons: warning, error, information, question
  TPngImage ImgCustom;
  std::string BtnCaptionYes = "Yes", BtnCaptionNo = "No", BtnCaptionOk = "Ok";
  std::string BtnCloseHint = "Close";
  int RoundValue = 1;

  // Shows the box modally and returns the answer: 6 Yes, 7 No, 1 OK. Escape and every close
  // that chose nothing answer No in a Yes/No box and OK in an OK box. While a box is showing, a
  // second request shows nothing and answers 0.
  int ShowBox(const std::string &title, const std::string &message, const TMsgAnchor *anchor,
              bool centreOnScreen, TDDUIForm *owner, int buttons, int icon);
  // Builds the box window for a showing without showing it (ShowBox does this first).
  TDDUIMessageForm &Prepare(const std::string &title, const std::string &message, int buttons,
                            int icon);
  bool Showing() const { return showing_; }
  // The box window, once built.
  TDDUIMessageForm *Form() const { return form_.get(); }
  // Whether the body was grown past the skin for a long message.
  bool Grown() const { return grown_; }

private:
  friend class TDDUIMessageForm;
  void Layout(TDDUIMessageForm &form, int buttons);
  void DrawContent(TDduiSurface &surface);
  void Place(TDDUIForm *owner, bool centreOnScreen);

  std::unique_ptr<TDDUIMessageForm> form_;
  bool showing_ = false;
  bool grown_ = false;
  std::string title_, message_;
  int icon_ = -1;
  TSize textSize_; // the message on one line
};

} // namespace tarvo::ddui
