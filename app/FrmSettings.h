#pragma once
// The settings dialog: the three switches, the language, and the portable package of the
// application folder. Switches and language change the application state on Ok only; the
// configuration file is written when the application ends.

#include "app/Dialog.h"
#include "model/PortablePackage.h"
#include "model/Startup.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tarvo::app {

class TFrmSettings {
public:
  TFrmSettings(const std::string &skinDir, const ddui::TDDUIForm *owner, AppState &state);
  ~TFrmSettings();

  void ShowModal() { dialog_.ShowModal(); }
  ddui::TDDUIForm &Form() { return dialog_.Form(); }
  bool Packing() const { return packer_.joinable(); }

  // The save dialog for the archive; "" when cancelled.
  std::function<std::string()> ChooseArchive;
  // A finished archive, shown selected in the file manager.
  std::function<void(const std::string &archive)> ShowArchive;
  // A message: text, caption, kind, icon (see FrmMain.h).
  std::function<void(const std::string &text, const std::string &caption, int kind, int icon)>
      ShowMessage;
  // After Ok loaded another language: its position in the list.
  std::function<void(int position)> CheckLanguageItem;

  ddui::TDDUICheckBox *chknewver, *chknews, *chkoverwrite;
  ddui::TDDUIImage *DDUIImage1, *DDUIImage2;
  ddui::TDDUIStdButton *btnmakeport;
  ddui::TDDUILabel *lbllang, *lblpack;
  ddui::TDDUICombobox *cbblang;
  ddui::TDDUIStdButton *btnok, *btncancel;

  void btnokClick();
  void btnmakeportClick();

private:
  void FillLanguages();
  void TranslateSettings();
  void packed(const PackStatus &status, const std::string &archive);
  void showPacking(double done);

  AppState &state_;
  TDialog dialog_;
  std::thread packer_;
  std::atomic<bool> cancel_{false};
  // Posted progress and results reach the dialog only while it lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The default answer of ChooseArchive: the desktop's save dialog, asking before it overwrites.
std::string AskArchiveName(const std::string &folder);

} // namespace tarvo::app
