#pragma once
// The language chooser of a first run whose locale matches no language file. It comes before any
// language is loaded, so its texts are its own and never translated.

#include "app/Dialog.h"

#include <string>
#include <vector>

namespace tarvo::app {

class TFrmLang {
public:
  // Lists the language files of resourceDir by their native names, the first selected (the
  // chooser only comes when no file matches the locale).
  TFrmLang(const std::string &skinDir, const std::string &resourceDir);

  // Runs until closed; the chosen base name, or "" when closed without OK.
  std::string ShowModal();
  ddui::TDDUIForm &Form() { return dialog_.Form(); }

  ddui::TDDUILabel *lblinfo;
  ddui::TDDUICombobox *cbblang;
  ddui::TDDUIStdButton *btnOK;

private:
  void btnOKClick();

  TDialog dialog_;
  std::vector<std::string> names_;
  std::string chosen_;
};

} // namespace tarvo::app
