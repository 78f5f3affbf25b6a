/*
 * Skins, translates and shows the application's message box. SkinMessageBox loads the pictures and
 * fixed layout, TranslateMessageBox sets the fonts and button captions, and ShowAppBox runs the
 * modal box. ShowLanguageMissing runs that whole sequence with fixed English texts and also writes
 * the message to stderr.
 */
#include "app/AppMessageBox.h"

#include "Controls/DDUI/DDUISkin.h"
#include "i18n/Font.h"
#include "i18n/Language.h"
#include "platform/Application.h"

#include <cstdio>

namespace tarvo::app {

using namespace ddui;

bool SkinMessageBox(TDDUIMessageBox &box, const std::string &skinDir, std::string &error) {
  const double scale = platform::deviceScale();
  // The || chain stops at the first picture that fails, so error names that one and later pictures
  // stay unloaded.
  if (!LoadSkin(box.ImgForm, skinDir, "msgbox", scale, &error) ||
      !LoadSkin(box.ImgClose, skinDir, "msgbox_close", scale, &error) ||
      !LoadSkin(box.ImgLogo, skinDir, "logo16", scale, &error) ||
      !LoadSkin(box.ImgBtn, skinDir, "msgbox_button", scale, &error) ||
      !LoadSkin(box.ImgMsg, skinDir, "msgbox_icons", scale, &error))
    return false;
  // The skin's shadow band, its stretchable middle and where its caption items sit.
  box.AlphaWidth = 13;
  box.FormSplit = {45, 45, 445, 145};
  box.BtnCloseLeft = 3;
  box.CaptionLeftFix = 2;
  box.FontTitle.bold = true;
  box.FontTitle.color = clWhite;
  box.FontMsg.color = box.FontBtn.color = RGBColor(0x1d, 0x3b, 0x5e);
  return true;
}

void TranslateMessageBox(TDDUIMessageBox &box, const TDduiFont &windowFont) {
  i18n::CopyFont(box.FontTitle, windowFont);
  i18n::CopyFont(box.FontMsg, windowFont);
  i18n::CopyFont(box.FontBtn, windowFont);
  box.BtnCaptionYes = i18n::Translate("GUI", "ButtonYes", "Yes");
  box.BtnCaptionNo = i18n::Translate("GUI", "ButtonNo", "No");
  box.BtnCaptionOk = i18n::Translate("GUI", "ButtonOK", "OK");
  box.BtnCloseHint = i18n::Translate("GUI", "ButtonClose", "Close");
}

int ShowAppBox(TDDUIMessageBox &box, const std::string &text, const std::string &caption, int kind,
               int icon, TDDUIForm *owner, const TBoxShown &whileShown) {
  // The call is posted so that it runs inside the modal loop ShowBox starts. When a box is already
  // showing nothing is posted, because ShowBox returns without a loop.
  if (whileShown && !box.Showing())
    platform::postCall([&box, whileShown, text, caption, kind, icon] {
      // Checked again because the box may have closed before the posted call runs.
      if (box.Showing())
        whileShown({text, caption, kind, icon, *box.Form()});
    });
  return box.ShowBox(caption, text, nullptr, true, owner, kind, icon);
}

void ShowLanguageMissing(const std::string &skinDir, const TBoxShown &whileShown) {
  std::fprintf(stderr, "tarvo: %s\n", i18n::kLanguageMissingMessage);
  TDDUIMessageBox box;
  std::string error;
  // Without the skin the message reaches only the terminal.
  if (!SkinMessageBox(box, skinDir, error)) {
    std::fprintf(stderr, "tarvo: %s\n", error.c_str());
    return;
  }
  TranslateMessageBox(box, i18n::LanguageFont());
  // Fixed texts: there is no language to look them up in.
  ShowAppBox(box, i18n::kLanguageMissingMessage, "Error", mbOk, miError, nullptr, whileShown);
}

} // namespace tarvo::app
