#pragma once
// The news window: a small window that loads a message page, slides up in the bottom right
// corner of the work area once the page has something to show, rests there, and fades away.
// Made once and reused for a later message.

#include "app/Dialog.h"
#include "model/ServerDocument.h"
#include "platform/Application.h"
#include "platform/Http.h"

#include <functional>
#include <memory>
#include <string>

namespace tarvo::app {

class TNewsView;

class Tfrmnew {
public:
  explicit Tfrmnew(std::string skinDir);
  ~Tfrmnew();

  // Loads the message's page; a page with nothing to show never appears. shown() runs once it
  // is on the screen.
  void ShowNews(const NewsInfo &news, std::function<void()> shown);

  // How long the window rests before it fades, and the fetch's bounds.
  int RestMs = 30000;
  platform::HttpLimits Limits;
  // A link the user clicked (tests record it instead).
  std::function<void(const std::string &url)> OpenLink;

  // The window while there is one: its face (without the shadow) in screen coordinates, and the
  // page area inside it.
  ddui::TDDUIForm *Form() const;
  ddui::TRect FaceRect() const;
  ddui::TRect PageRect() const;
  bool Sliding() const { return Timer1.isActive(); }
  bool Resting() const { return Timer2.isActive(); }

private:
  void PrepareNews(const std::string &url);
  void pageLoaded(const platform::HttpResponse &response);
  void Timer1Timer();
  void Timer2Timer();
  void placeFace(int left, int top);

  std::string skinDir_;
  std::unique_ptr<TDialog> dialog_;
  TNewsView *wb1 = nullptr;
  std::unique_ptr<platform::HttpGet> get_;
  std::function<void()> shown_;
  int width_ = 0, height_ = 0;
  bool fading_ = false;
  platform::Timer Timer1, Timer2;
};

} // namespace tarvo::app
