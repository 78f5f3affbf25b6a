#pragma once
// What the main window's footer links and menu open: the update and news checks, the settings
// dialog, the about box and the share dialog. Set up once the window is made; ends with it,
// cancelling any check still waiting.

#include "app/FrmNews.h"
#include "app/OnlineChecks.h"

#include <memory>
#include <string>

namespace tarvo::app {

class TFrmMain;

class TWindowServices {
public:
  TWindowServices(TFrmMain &window, AppState &state, std::string skinDir);
  ~TWindowServices();

  // The first show: the update check (the news check follows it) or the news check alone.
  void FirstShow() { Checks.FirstShow(); }
  void OpenSettings();
  void OpenAbout();
  void OpenShare();
  // The dialog while it is open.
  class Tfrmaboutqvx *AboutBox() const {
    return about_;
  }
  class Tfrmlikeit *ShareDialog() const {
    return share_;
  }

  TOnlineChecks Checks;

private:
  TOnlineHost host();

  TFrmMain &window_;
  AppState &state_;
  std::string skinDir_;
  // Made for the first message and reused.
  std::unique_ptr<Tfrmnew> news_;
  class Tfrmaboutqvx *about_ = nullptr;
  class Tfrmlikeit *share_ = nullptr;
};

} // namespace tarvo::app
