#pragma once
// The main window: three pages (Home, Converting, File) in its work panel behind three tabs, the
// footer, the one entry for adding files, the application's message box, and the notices the
// task page posts.

#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUIMessageBox.h"
#include "app/AppMessageBox.h"
#include "app/MainFooter.h"
#include "app/MainMenu.h"
#include "app/MainTabs.h"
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

// Message box kinds, icons and answers.
inline constexpr int kMbYesNo = 3, kMbOk = 4;
inline constexpr int kIconWarning = 0, kIconError = 1, kIconInformation = 2, kIconQuestion = 3;
inline constexpr int kIdOk = 1, kIdYes = 6, kIdNo = 7;

// Windows that other parts of the program open from the main window; an action that is not set
// does nothing.
struct TMainWindowActions {
  std::function<void()> CheckNewVersion; // the footer link: a manual update check
  std::function<void()> LikeIt;          // the footer link: the share dialog
  std::function<void()> Settings;        // menu "Settings": the settings dialog
  std::function<void()> About;           // menu "About..": the about box
  // Opens a link or a mail address with the desktop (tests record it instead).
  std::function<void(const std::string &target)> OpenLink;
};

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
  TMainTabs &Tabs() { return *tabs_; }
  TMainFooter &Footer() { return *footer_; }
  TMainMenu &Menu() { return *menu_; }
  Tfrmhome *Home() const { return home_; }
  TFrmTask *TaskPage() const { return task_; }
  TFrmFile *FilePage() const { return file_; }
  TMainWindowActions Actions;

  void Show();
  // Selects a tab: its icons, and its page shown (created on first use).
  void SelectTab(int page);
  int SelectedPage() const { return selected_; }
  void ShowPage(int page);
  // 1 the Converting tab, 2 the File tab.
  void UpdateTabCaption(int kind);
  std::string TabText(int page) const { return tabs_->Button(page)->Caption(); }

  // The one entry for adding files: shows the Converting page and imports them with the import
  // dialog; does nothing while files are being imported.
  void AddFiles(const std::vector<std::string> &files, std::uint8_t device);
  // The modal box: kind kMbYesNo or kMbOk, icon 0..3; answers kIdYes, kIdNo or kIdOk (0 when
  // another box is up).
  int ShowMessageBox(const std::string &text, const std::string &caption, int kind, int icon);
  ddui::TDDUIMessageBox msgbx1;
  // Runs inside the box's modal loop once it is up: tests read and answer the box there.
  TBoxShown OnMessageBoxShown;

  // The list file of the command line, read 100 ms after the first show.
  void ScheduleCommandFile(const std::string &path);
  // The user asks to close: during a conversion only after a Yes, which stops it cleanly.
  bool CloseQuery();
  // The import dialog while files are being imported.
  class TFrmLoad *LoadDialog() const {
    return loadDialog_;
  }

  // Every text and font of the window from the current language.
  void TranslateMainWindow();

private:
  void messageReceived(int number, std::intptr_t, std::intptr_t) override;
  void showNotice(int message);
  void layout();
  void addCommandFiles();
  void tabSelected(int page);
  void makeMenu();
  void chooseLanguage(const std::string &language);
  Tfrmhome *makeHome();
  TFrmTask *makeTaskPage();
  TFrmFile *makeFilePage();

  AppState &state_;
  std::string skinDir_;
  std::string error_;
  std::unique_ptr<ddui::TDDUIForm> form_;
  std::unique_ptr<TMainTabs> tabs_;
  std::unique_ptr<TMainFooter> footer_;
  std::unique_ptr<TMainMenu> menu_;
  Tfrmhome *home_ = nullptr;
  TFrmTask *task_ = nullptr;
  TFrmFile *file_ = nullptr;
  class TFrmLoad *loadDialog_ = nullptr;
  int selected_ = -1;
  // Notices that arrived while a box was up; posted again when it closes.
  std::vector<int> deferredNotices_;
  platform::Timer commandTimer_;
  int languageListener_ = 0;
};

} // namespace tarvo::app
