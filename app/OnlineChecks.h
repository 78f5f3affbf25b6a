#pragma once
// The main window's update and news checks: at most one of each at a time, both answered on the
// main thread. A failed check says nothing unless the user asked for it.

#include "model/ServerDocument.h"
#include "model/Startup.h"
#include "platform/Http.h"

#include <functional>
#include <memory>
#include <string>

namespace tarvo::app {

struct TOnlineHost {
  // kind kMbYesNo or kMbOk, icon 0..3 (see FrmMain.h); answers kIdYes, kIdNo or kIdOk.
  std::function<int(const std::string &text, const std::string &caption, int kind, int icon)>
      ShowMessageBox;
  std::function<void(const std::string &url)> OpenUrl;
  // Shows a news message; shown() runs once the page is on the screen.
  std::function<void(const NewsInfo &news, std::function<void()> shown)> ShowNews;
};

// Only http and https addresses are opened or fetched for the server; anything else is the
// fallback.
std::string WebAddressOr(const std::string &address, const std::string &fallback);

class TOnlineChecks {
public:
  TOnlineChecks(AppState &state, TOnlineHost host);
  ~TOnlineChecks();

  // Set by "Check New Version" before it starts a check, so that a click during an automatic
  // check makes that check answer as a manual one.
  bool ManualCheck = false;
  // The bounds of every fetch.
  platform::HttpLimits Limits;

  // Starts a check unless one runs.
  void StartUpdateCheck(bool manual);
  // Starts a news check when Getnews is set and no check has run without showing a message.
  void StartNewsCheck();
  // The checks of the first show: the update check, which is followed by the news check, or the
  // news check alone.
  void FirstShow();

  bool UpdateCheck() const { return updateRunning_; }
  bool NewsCheck() const { return newsCheck_ != NewsState::Idle; }
  // A check is waiting on the network.
  bool Waiting() const { return updateRunning_ || newsCheck_ == NewsState::Fetching; }

private:
  enum class NewsState { Idle, Fetching, Settled };
  void UpdateChecked(const platform::HttpResponse &response);
  void NewsReceived(const platform::HttpResponse &response);
  void offerDownload(const UpdateInfo &info);

  AppState &state_;
  TOnlineHost host_;
  std::unique_ptr<platform::HttpGet> updateGet_, newsGet_;
  bool updateRunning_ = false;
  NewsState newsCheck_ = NewsState::Idle;
};

} // namespace tarvo::app
