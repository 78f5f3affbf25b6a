/*
 * Shows the frames a converter previews in a window that stays on top. The constructor builds a
 * dialog with one stretched image under a title band, hooks the converter's preview callback and
 * turns previews on. Each frame reaches showFrame, which resizes the window when the frame size
 * changes, draws the frame and puts its time in the caption. stop unhooks the callback and turns
 * previews off, and both the close handler and the destructor call it.
 */
#include "app/FrmPreview.h"

#include "app/PictureImage.h"
#include "media/BitmapPicture.h"
#include "model/OutputList.h"
#include "platform/Application.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace tarvo::app {

using namespace ddui;

namespace {

// The dialog frame's title band and bottom band inside the client area.
constexpr int kTitleBand = 31, kBottomBand = 12;

// The largest size of the frame's aspect that fits most of the work area.
platform::Size shownSize(int width, int height) {
  const platform::Rect area = platform::workArea();
  // The scale is the smaller of the two ratios that fit 90% of the work area, after the title and
  // bottom bands are taken off the height. For a 1920x1040 area and a 3840x2160 frame: 0.45
  // across, 997*0.9/2160 ≈ 0.415 down, so the frame is shown at 1595x897.
  const double room =
      std::min(double(area.right - area.left) * 0.9 / width,
               double(area.bottom - area.top - kTitleBand - kBottomBand) * 0.9 / height);
  // A frame that already fits is never enlarged.
  if (room >= 1)
    return {width, height};
  // Each side is kept at one pixel or more, however small the scale.
  return {std::max(1, int(width * room)), std::max(1, int(height * room))};
}

} // namespace

std::string PreviewCaption(std::int64_t ptsUs) {
  if (ptsUs == kNoTime)
    return "N/A";
  const bool negative = ptsUs < 0;
  // The magnitude is taken in unsigned arithmetic, so even the most negative value converts
  // without signed overflow.
  const std::uint64_t us = negative ? 0 - std::uint64_t(ptsUs) : std::uint64_t(ptsUs);
  const std::uint64_t ms = us / 1000, s = ms / 1000;
  char text[48];
  // "%.2" on an integer means at least two digits. 3723456789 µs gives s = 3723 and ms = 3723456,
  // so the text is "01:02:03.456".
  std::snprintf(text, sizeof text, "%s%.2" PRIu64 ":%.2" PRIu64 ":%.2" PRIu64 ".%.3" PRIu64,
                negative ? "-" : "", s / 3600, s / 60 % 60, s % 60, ms % 1000);
  return text;
}

TFrmPreview::TFrmPreview(const std::string &skinDir, TConverter &converter, int width, int height)
    : converter_(converter), dialog_(skinDir, std::max(width, 1),
                                     std::max(height, 1) + kTitleBand + kBottomBand, nullptr) {
  imgframe = dialog_.AddImage("imgframe", 0, kTitleBand, std::max(width, 1), std::max(height, 1));
  imgframe->SetStretch(true);
  imgframe->SetPicture(SolidPng(0, 0, 0));
  // A press anywhere drags the window.
  const auto drag = [this](TDduiControl *, TMouseButton button, TShiftState, int, int) {
    if (button == TMouseButton::Left)
      dialog_.Form().Window().startSystemMove();
  };
  imgframe->OnMouseDown = drag;
  dialog_.Client()->OnMouseDown = drag;
  dialog_.SetTitle(PreviewCaption(kNoTime));
  dialog_.Form().SetTopMost(true);
  dialog_.Form().OnClose = [this](TDDUIForm *) { stop(); };
  // This records the starting size, so a first frame of the same size does no resize.
  fitTo(width, height);
  converter_.OnPreview = [this](TFFEncoder *, const TPreviewInfo &info) { showFrame(info); };
  converter_.SetPreview(true);
  dialog_.Form().Show();
}

TFrmPreview::~TFrmPreview() {
  stop();
}

void TFrmPreview::stop() {
  converter_.SetPreview(false);
  converter_.OnPreview = nullptr;
}

void TFrmPreview::showFrame(const TPreviewInfo &info) {
  // Frames that arrive while the window is not showing are dropped.
  if (!info.Bitmap || !Showing())
    return;
  fitTo(info.Bitmap->Width(), info.Bitmap->Height());
  imgframe->SetPicture(PngOfPicture(media::PictureFromBitmap(*info.Bitmap)));
  dialog_.Form().SetCaption(PreviewCaption(info.PTS));
  ++framesShown_;
}

// Sizes the window for frames of width x height, centred on the screen.
void TFrmPreview::fitTo(int width, int height) {
  // Calls with a zero or negative size, or with the size already fitted, change nothing.
  if (width <= 0 || height <= 0 || (width == frameWidth_ && height == frameHeight_))
    return;
  frameWidth_ = width;
  frameHeight_ = height;
  const platform::Size shown = shownSize(width, height);
  TDDUIForm &form = dialog_.Form();
  // The client's left offset is the frame margin and is used on all four sides.
  const int margin = dialog_.Client()->Left();
  const int outerWidth = shown.width + 2 * margin;
  const int outerHeight = shown.height + kTitleBand + kBottomBand + 2 * margin;
  const platform::Rect area = platform::workArea();
  // The window is centred, and the vertical offset is clamped so the window never starts above the
  // work area.
  form.SetBounds(area.left + (area.right - area.left - outerWidth) / 2,
                 area.top + std::max(0, (area.bottom - area.top - outerHeight) / 2), outerWidth,
                 outerHeight);
  dialog_.Client()->SetBounds(margin, margin, shown.width, shown.height + kTitleBand + kBottomBand);
  imgframe->SetBounds(0, kTitleBand, shown.width, shown.height);
}

} // namespace tarvo::app
