#pragma once
// The share dialog: asks for a rating, offers a prepared mail and the social networks' share and
// follow pages, and the download page; every picture and the button open a link with the
// desktop.

#include "app/Dialog.h"
#include "model/ShareLinks.h"

#include <map>
#include <string>

namespace tarvo::app {

class Tfrmlikeit {
public:
  Tfrmlikeit(const std::string &skinDir, const ddui::TDDUIForm *owner);

  void ShowModal() { dialog_.ShowModal(); }
  ddui::TDDUIForm &Form() { return dialog_.Form(); }

  ddui::TDDUILabel *lblTitle, *lblrate, *lblshare, *lblfollow, *lbldownload, *lblinfo;
  ddui::TDDUIImage *imgrate, *imgmail, *imgface1, *imgtwitter1, *imgface2, *imgtwitter2;
  ddui::TDDUIStdButton *btndownload;

  void btndownloadClick();
  void imgrateclick();
  void imgmailclick();
  void imgface1click();
  void imgtwitter1click();
  void imgface2click();
  void imgtwitter2click();

private:
  void TranslateShare();
  ddui::TDDUILabel *addLabel(const std::string &name, int x, int y, int width, int height,
                             const std::string &caption, int tag = 0);
  ddui::TDDUIImage *addPicture(const std::string &name, const std::string &skin, int x, int y,
                               void (Tfrmlikeit::*click)());

  std::string skinDir_;
  TDialog dialog_;
  TShareLinks links_ = ShareLinks();
  // How many points a label's text is larger than the dialog's font.
  std::map<ddui::TDDUILabel *, int> labelTags_;
};

} // namespace tarvo::app
