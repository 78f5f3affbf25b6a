#pragma once
// The main window: three pages (Home, Converting, File) in its work panel, the one entry for
// adding files, the application's message box, and the notices the task page posts.

#include "Controls/DDUI/DDUIForm.h"
#include "model/Startup.h"
#include "platform/Application.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::app {

class Tfrmhome;
class TFrmTask;
class TFrmFile;

enum TPage { pgHome = 0, pgConverting = 1, pgFile = 2 };

// Message box kinds, icons and answers.
inline constexpr int kMbYesNo = 3, kMbOk = 4;
inline constexpr int kIconWarning = 0, kIconError = 1, kIconInformation = 2, kIconQuestion = 3;
inline constexpr int kIdOk = 1, kIdYes = 6, kIdNo = 7;

// A tab caption: the base, then " (count)" when the count is above 0.
std::string TabCaption(const std::string &base, std::size_t count);

// The icon of each tab (0 Home ... 5 File selected) when a page is selected.
struct TTabIcons {
  int Home, Converting, File;
};
TTabIcons TabIcons(int selectedPage);

class TFrmMain : private platform::MessageReceiver {
public:
  // Builds the window over the prepared application state; the skins lie in skinDir. Without a
  // skin the window is not made: see Made().
  TFrmMain(AppState &state, std::string skinDir);
  ~TFrmMain() override;
  TFrmMain(const TFrmMain &) = delete;
  TFrmMain &operator=(const TFrmMain &) = delete;

  bool Made() const { return form_ != nullptr; }
  const std::string &Error() const { return error_; }
  ddui::TDDUIForm &Form() { return *form_; }
  AppState &State() { return state_; }

  ddui::TDduiFrameControl *Pnlwork = nullptr;
  Tfrmhome *Home() const { return home_; }
  TFrmTask *TaskPage() const { return task_; }
  TFrmFile *FilePage() const { return file_; }

  void Show();
  // Selects a tab: its icons, and its page shown (created on first use).
  void SelectTab(int page);
  int SelectedPage() const { return selected_; }
  void ShowPage(int page);
  // 1 the Converting tab, 2 the File tab.
  void UpdateTabCaption(int kind);
  std::string TabText(int page) const { return tabCaptions_[page]; }

  // The one entry for adding files: shows the Converting page and imports them with the import
  // dialog; does nothing while files are being imported.
  void AddFiles(const std::vector<std::string> &files, std::uint8_t device);
  // kind kMbYesNo or kMbOk, icon 0..3; answers kIdYes, kIdNo or kIdOk.
  int ShowMessageBox(const std::string &text, const std::string &caption, int kind, int icon);
  // Draws the box. Until the toolkit's box is on the window, a test or the start-up supplies it.
  std::function<int(const std::string &text, const std::string &caption, int kind, int icon)>
      MessageBox;

  // The list file of the command line, read 100 ms after the first show.
  void ScheduleCommandFile(const std::string &path);
  // The user asks to close: during a conversion only after a Yes, which stops it cleanly.
  bool CloseQuery();
  // The import dialog while files are being imported.
  class TFrmLoad *LoadDialog() const {
    return loadDialog_;
  }

  void TranslateMainWindow();

private:
  void messageReceived(int number, std::intptr_t, std::intptr_t) override;
  void showNotice(const char *key, const char *fallback);
  void layout();
  void addCommandFiles();
  Tfrmhome *makeHome();
  TFrmTask *makeTaskPage();
  TFrmFile *makeFilePage();

  AppState &state_;
  std::string skinDir_;
  std::string error_;
  std::unique_ptr<ddui::TDDUIForm> form_;
  Tfrmhome *home_ = nullptr;
  TFrmTask *task_ = nullptr;
  TFrmFile *file_ = nullptr;
  class TFrmLoad *loadDialog_ = nullptr;
  int selected_ = -1;
  std::string tabCaptions_[3];
  platform::Timer commandTimer_;
  int languageListener_ = 0;
};

} // namespace tarvo::app
