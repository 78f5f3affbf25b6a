#pragma once
// The about box: the version, the support mail address and the web site (each a link opened
// with the desktop), the contributors, and Ok.

#include "app/Dialog.h"

#include <string>

namespace tarvo::app {

class Tfrmaboutqvx {
public:
  Tfrmaboutqvx(const std::string &skinDir, const ddui::TDDUIForm *owner,
               const std::string &versionText);

  void ShowModal() { dialog_.ShowModal(); }
  ddui::TDDUIForm &Form() { return dialog_.Form(); }

  ddui::TDDUILabel *lblver, *lblverinfo, *lblemail, *lblsupport, *lblhome, *lblweb, *lblthanks,
      *lbl;
  ddui::TDDUIStdButton *btnok;

  void lblsupportclick();
  void lblwebclick();
  void btnokClick() { dialog_.Close(); }

private:
  void FormCreate();
  void TranslateAbout();
  ddui::TDDUILabel *addLink(const std::string &name, int y, const std::string &caption);

  TDialog dialog_;
};

} // namespace tarvo::app
