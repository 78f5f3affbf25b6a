#pragma once

// A frame animation from a strip (frames side by side or stacked), with pictures for the start,
// complete, information and warning states.

#include "DDUICore.h"
#include "core/PngImage.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarvo::platform {
class Timer;
}

namespace tarvo::ddui {

enum class TAniStatus { TaStart, TaRuning, TaComplete, TaManual, Tainfo, TaWarning };

class TDDUIAnimator : public TDduiGraphicControl {
public:
  explicit TDDUIAnimator(TDduiControl *parent = nullptr);
  ~TDDUIAnimator() override;

  TPngImage ImgStart, ImgComplete, Imginfo, ImgWarning;
  int DrawInterval = 33;
  bool Loop = true;
  bool AutoSize = true;
  // Called on every step with the new frame; may change the interval to the next step.
  std::function<void(int curFrame, int &drawInterval)> OnAnimate;

  // Cuts the strip into frameCount frames (side by side or stacked by mode).
  void SetImgAni(const TPngImage &strip, int frameCount, TSplitMode mode = TSplitMode::SmHor);
  int FrameCount() const { return int(frames_.size()); }
  // TaRuning starts the animation at frame 0; every other status stops it.
  void SetStatus(TAniStatus status);
  TAniStatus Status() const { return status_; }
  void SetManualFrame(int index);
  int CurrentFrame() const { return frame_; }
  // One step of the animation, as the timer makes it.
  void Step();
  // The picture shown now.
  const TPngImage &Shown() const;

  void DrawTo(TDduiSurface &surface) override;

private:
  std::vector<TPngImage> frames_;
  TAniStatus status_ = TAniStatus::TaStart;
  int frame_ = 0;
  int manual_ = -1;
  std::unique_ptr<platform::Timer> timer_;
};

} // namespace tarvo::ddui
