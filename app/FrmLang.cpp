/*
 * Fills the combo with each language file's native name and keeps the base name in that item's
 * Value. OK copies the selected Value into chosen_, which ShowModal returns once the dialog
 * closes.
 */
#include "app/FrmLang.h"

#include "i18n/Language.h"

namespace tarvo::app {

using namespace ddui;

TFrmLang::TFrmLang(const std::string &skinDir, const std::string &resourceDir)
    : dialog_(skinDir, 430, 240, nullptr), names_(i18n::FindLanguages(resourceDir)) {
  dialog_.SetTitle("Choose Language");
  lblinfo = dialog_.AddLabel("lblinfo", 40, 60, 350, 18, "Please choose language:");
  cbblang = dialog_.AddCombo("cbblang", 40, 90, 350, 25);
  cbblang->ShowitemCount = 8;
  // Inside the frame's bottom band.
  btnOK = dialog_.AddButton("btnOK", 308, 240 - 38, 82, 25, "OK");
  btnOK->Onclick = [this](TDduiControl *) { btnOKClick(); };
  for (const std::string &name : names_)
    cbblang->NewItem(i18n::GetNativeLanguageName(resourceDir, name))->Value = name;
  if (!names_.empty())
    cbblang->SetIndex(0);
}

void TFrmLang::btnOKClick() {
  // With nothing selected, index -1, chosen_ stays as it was.
  if (cbblang->index() >= 0)
    chosen_ = cbblang->Items(cbblang->index())->Value;
  dialog_.Close();
}

std::string TFrmLang::ShowModal() {
  dialog_.ShowModal();
  return chosen_;
}

} // namespace tarvo::app
