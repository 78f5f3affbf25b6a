/*
 * Plays a frame animation. SetImgAni cuts a strip into frames_. SetStatus starts or stops a
 * platform timer whose callback is Step. Step advances frame_, lets OnAnimate change the interval,
 * and repaints. Shown maps the status to a picture: the state's own picture, else a frame. DrawTo
 * draws that picture at the control's top-left, clipped to its rectangle. Status, frame_ and
 * manual_ are shared by these paths, and setting TaRuning always restarts at frame 0.
 */
#include "DDUIAnimator.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include "platform/Application.h"

namespace tarvo::ddui {

namespace {
// An image that is never filled, returned by reference when no frame applies; being static, it
// outlives any caller that holds the reference.
const TPngImage kNone;
}

TDDUIAnimator::TDDUIAnimator(TDduiControl *parent) : TDduiGraphicControl(parent) {
  // The picture depends only on status and frame, not on hover or press, so only the setters and
  // Step invalidate.
  RepaintOnStateChange = false;
  // The timer is owned through timer_, so the lambda's captured this lives as long as the timer
  // does.
  timer_ = std::make_unique<platform::Timer>([this] { Step(); });
}

TDDUIAnimator::~TDDUIAnimator() = default;

void TDDUIAnimator::SetImgAni(const TPngImage &strip, int frameCount, TSplitMode mode) {
  frames_.clear();
  for (int i = 0; i < frameCount; ++i) {
    TPngImage frame = mode == TSplitMode::SmHor ? CutStateFrame(strip, frameCount, i)
                                                : CutStateFrameVert(strip, frameCount, i);
    // An empty cut ends the loop early, and the size check below then throws away the partial
    // result.
    if (frame.Empty())
      break;
    frames_.push_back(std::move(frame));
  }
  // Example: frameCount 4 with the cut failing at i = 2 leaves two frames; 2 != 4, so FrameCount
  // becomes 0.
  if (frames_.size() != std::size_t(frameCount))
    frames_.clear(); // a strip that does not divide gives no frames
  // Resizes to the first frame's logical size and keeps the control's position.
  if (AutoSize && !frames_.empty()) {
    const TSize size = LogicalSize(frames_[0]);
    SetBounds(Left(), Top(), size.width, size.height);
  }
  // The status is left as it is, so a running timer carries on from the first frame of the new
  // strip.
  frame_ = 0;
  Invalidate();
}

void TDDUIAnimator::SetStatus(TAniStatus status) {
  status_ = status;
  if (status_ == TAniStatus::TaRuning) {
    frame_ = 0;
    // DrawInterval is read here; a later change to it takes effect only when Step restarts the
    // timer.
    timer_->start(DrawInterval);
  } else {
    timer_->stop();
  }
  Invalidate();
}

void TDDUIAnimator::SetManualFrame(int index) {
  manual_ = index;
  if (status_ == TAniStatus::TaManual)
    Invalidate();
}

void TDDUIAnimator::Step() {
  // With no frames nothing advances, and the timer keeps firing.
  if (frames_.empty())
    return;
  // OnAnimate gets interval by reference; a changed value becomes DrawInterval and restarts the
  // timer with it.
  int interval = DrawInterval;
  // With 3 frames, frame_ goes 0, 1, 2. The next step wraps to 0 when Loop is set; otherwise it
  // sets TaComplete, which stops the timer.
  if (frame_ < FrameCount() - 1) {
    ++frame_;
  } else if (!Loop) {
    SetStatus(TAniStatus::TaComplete); // stays on the complete picture or the last frame
    return;
  } else {
    frame_ = 0;
  }
  if (OnAnimate)
    OnAnimate(frame_, interval);
  if (interval != DrawInterval) {
    DrawInterval = interval;
    timer_->start(DrawInterval);
  }
  Invalidate();
}

//  status      picture
//  TaStart     ImgStart, else frame 0
//  TaRuning    the current frame
//  TaComplete  ImgComplete, else the last frame
//  TaManual    the manual frame when valid
//  Tainfo      Imginfo, else frame 0
//  TaWarning   ImgWarning, else frame 0
const TPngImage &TDDUIAnimator::Shown() const {
  // Out-of-range indices give kNone, such as manual_ = -1 before SetManualFrame, or FrameCount() -
  // 1 = -1 with no frames.
  auto frame = [this](int i) -> const TPngImage & {
    return i >= 0 && i < FrameCount() ? frames_[i] : kNone;
  };
  auto either = [&](const TPngImage &own, int i) -> const TPngImage & {
    return own.Empty() ? frame(i) : own;
  };
  switch (status_) {
  case TAniStatus::TaStart:
    return either(ImgStart, 0);
  case TAniStatus::TaRuning:
    return frame(frame_);
  case TAniStatus::TaComplete:
    return either(ImgComplete, FrameCount() - 1);
  case TAniStatus::TaManual:
    return frame(manual_);
  case TAniStatus::Tainfo:
    return either(Imginfo, 0);
  case TAniStatus::TaWarning:
    return either(ImgWarning, 0);
  }
  // Reached only for a status value outside the listed cases.
  return kNone;
}

void TDDUIAnimator::DrawTo(TDduiSurface &surface) {
  const TPngImage &picture = Shown();
  const TSize size = LogicalSize(picture);
  const TRect r = CachedRect();
  // The picture is drawn at its own logical size from the top-left corner, not stretched; the
  // intersection clips a picture larger than the control.
  DrawPngAt(picture, surface,
            TRect::fromSize(r.left, r.top, size.width, size.height).intersected(r));
}

} // namespace tarvo::ddui
