/*
 * Builds the confirmation dialog, centred on the work area: a question icon, the translated
 * question, a check box for deleting the files too, and Ok and Cancel. Only Ok sets confirmed_
 * before closing, so Cancel, the close button or any other way out reads as not confirmed.
 */
#include "app/FrmAsk.h"

#include "Controls/DDUI/DDUISkin.h"
#include "i18n/Language.h"
#include "platform/Application.h"

namespace tarvo::app {

using namespace ddui;

namespace {

// Index 3 of the strip of four icons listed here.
constexpr int kQuestionIcon = 3; // of the message icons: warning, error, information, question
constexpr int kIconSize = 35;
constexpr int kWidth = 485, kHeight = 176;
// In the frame's bottom band, as in the other dialogs, rather than across its edge.
constexpr int kButtonTop = kHeight - 38;

TPngImage questionIcon(const std::string &skinDir) {
  TPngImage icons;
  // Without the icon strip the image gets an empty picture and the dialog still opens.
  if (!LoadSkin(icons, skinDir, "msgbox_icons", platform::deviceScale()))
    return {};
  // Cuts one of the four frames and fits it to a 35 by 35 square at the strip's scale.
  return PrepareFrame(icons, 4, kQuestionIcon, {}, {kIconSize, kIconSize}, icons.Scale());
}

std::string message(const char *key, const char *fallback) {
  return i18n::Translate("Message", key, fallback);
}

} // namespace

TFrmAsk::TFrmAsk(const std::string &skinDir) : dialog_(skinDir, kWidth, kHeight, nullptr) {
  dialog_.SetTitle(i18n::Translate("Translation", "Confirm", "Confirmation"));
  DDUIImage1 = dialog_.AddImage("DDUIImage1", 32, 48, kIconSize, kIconSize);
  DDUIImage1->SetPicture(questionIcon(skinDir));
  lblhint = dialog_.AddLabel("lblhint", 88, 50, 370, 44,
                             message("DeleteFile", "Do you want to remove the file?"));
  lblhint->WordBreak = true;
  chkdel = dialog_.AddCheckBox("chkdel", 88, 102, 370, 20,
                               message("DeleteVideo", "Delete Original Video Files"));
  Btnok = dialog_.AddButton("Btnok", 254, kButtonTop, 100, 25, message("BtnOk", "Ok"));
  Btnok->Onclick = [this](TDduiControl *) {
    confirmed_ = true;
    dialog_.Close();
  };
  BtnCancel =
      dialog_.AddButton("BtnCancel", 360, kButtonTop, 100, 25, message("BtnCancel", "Cancel"));
  BtnCancel->Onclick = [this](TDduiControl *) { dialog_.Close(); };
}

} // namespace tarvo::app
