#pragma once
// The preview of a conversion: the frames being encoded, about ten a second, in a window that
// stays on top with the frame's time as its title. The window only watches: closing it stops
// the previews and leaves the conversion running.

#include "app/Dialog.h"
#include "tasks/Converter.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo::app {

// A frame's time as "hh:mm:ss.mmm" (hours unbounded), "N/A" when unknown.
std::string PreviewCaption(std::int64_t ptsUs);

class TFrmPreview {
public:
  // Shows the window at width x height until the first frame gives it the frame's size, and
  // turns the converter's previews on.
  TFrmPreview(const std::string &skinDir, TConverter &converter, int width, int height);
  // Turns the previews off.
  ~TFrmPreview();
  TFrmPreview(const TFrmPreview &) = delete;
  TFrmPreview &operator=(const TFrmPreview &) = delete;

  ddui::TDDUIForm &Form() { return dialog_.Form(); }
  bool Showing() { return dialog_.Form().Showing(); }
  void Close() { dialog_.Close(); }
  // The frame drawn at the client's top left (scaled down only when the screen is too small).
  ddui::TDDUIImage *imgframe = nullptr;
  // Frames shown since the window opened.
  int FramesShown() const { return framesShown_; }

private:
  void showFrame(const TPreviewInfo &info);
  void fitTo(int width, int height);
  void stop();

  TConverter &converter_;
  TDialog dialog_;
  int framesShown_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
};

} // namespace tarvo::app
