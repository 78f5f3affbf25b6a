/*
 * Gives the main window its footer and menu actions and the online checks' callbacks. The
 * constructor points the window's action slots at this object's methods, and the destructor clears
 * them, so the window holds no callback into a destroyed object. host() routes message boxes to
 * the window, links to the platform, and news to a news dialog created at the first news. The
 * about and share dialogs live on the stack while shown modally; their pointers are non-null only
 * during that time.
 */
#include "app/WindowServices.h"

#include "app/FrmAbout.h"
#include "app/FrmLikeIt.h"
#include "app/FrmMain.h"
#include "app/FrmSettings.h"
#include "app/MainMenu.h"
#include "platform/Application.h"

namespace tarvo::app {

TWindowServices::TWindowServices(TFrmMain &window, AppState &state, std::string skinDir)
    : Checks(state, host()), window_(window), state_(state), skinDir_(std::move(skinDir)) {
  window_.Actions.CheckNewVersion = [this] {
    // Marks the check as asked for by the user before it starts.
    Checks.ManualCheck = true;
    Checks.StartUpdateCheck(true);
  };
  window_.Actions.Settings = [this] { OpenSettings(); };
  window_.Actions.About = [this] { OpenAbout(); };
  window_.Actions.LikeIt = [this] { OpenShare(); };
}

TWindowServices::~TWindowServices() {
  window_.Actions.CheckNewVersion = nullptr;
  window_.Actions.Settings = nullptr;
  window_.Actions.About = nullptr;
  window_.Actions.LikeIt = nullptr;
}

TOnlineHost TWindowServices::host() {
  TOnlineHost host;
  host.ShowMessageBox = [this](const std::string &text, const std::string &caption, int kind,
                               int icon) {
    return window_.ShowMessageBox(text, caption, kind, icon);
  };
  host.OpenUrl = [](const std::string &url) { platform::openUrl(url); };
  host.ShowNews = [this](const NewsInfo &news, std::function<void()> shown) {
    // Created at the first news and kept for later news.
    if (!news_)
      news_ = std::make_unique<Tfrmnew>(skinDir_);
    news_->ShowNews(news, std::move(shown));
  };
  return host;
}

void TWindowServices::OpenSettings() {
  TFrmSettings settings(skinDir_, &window_.Form(), state_);
  settings.ShowMessage = [this](const std::string &text, const std::string &caption, int kind,
                                int icon) { window_.ShowMessageBox(text, caption, kind, icon); };
  // Ignores its argument and re-marks the menu from the language now in the configuration.
  settings.CheckLanguageItem = [this](int) { window_.Menu().CheckLanguage(state_.Config.Lang); };
  settings.ShowModal();
}

void TWindowServices::OpenAbout() {
  Tfrmaboutqvx about(skinDir_, &window_.Form(), state_.VersionText);
  // Points at a stack object, so it is cleared as soon as ShowModal returns.
  about_ = &about;
  about.ShowModal();
  about_ = nullptr;
}

void TWindowServices::OpenShare() {
  Tfrmlikeit share(skinDir_, &window_.Form());
  share_ = &share;
  share.ShowModal();
  share_ = nullptr;
}

} // namespace tarvo::app
