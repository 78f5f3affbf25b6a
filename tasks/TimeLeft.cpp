/*
 * Estimates how long a conversion still needs from samples of active converting time against the
 * total output converted. Start opens a batch and seeds a zero sample; Progress turns per-task
 * output positions into a running total and appends a sample; Pause and Resume stop and restart
 * the active clock. Speed compares the oldest and newest samples kept within the window.
 */
#include "tasks/TimeLeft.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

std::int64_t microseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

} // namespace

TTimeLeft::TTimeLeft(TClock clock, std::chrono::milliseconds window,
                     std::chrono::milliseconds warmUp)
    : clock_(std::move(clock)), windowUs_(window.count() * 1000), warmUpUs_(warmUp.count() * 1000) {
}

void TTimeLeft::Start() {
  Reset();
  running_ = true;
  runningSince_ = clock_();
  // The zero sample gives the first progress report a baseline, so speed can be measured from the
  // start until the window drops it.
  samples_.push_back({0, 0});
}

void TTimeLeft::Reset() {
  running_ = false;
  paused_ = false;
  activeBeforeUs_ = 0;
  lastTask_ = -1;
  lastOutputUs_ = 0;
  doneUs_ = 0;
  samples_.clear();
}

std::int64_t TTimeLeft::activeNow() const {
  if (!running_ || paused_)
    return activeBeforeUs_;
  return activeBeforeUs_ + microseconds(clock_() - runningSince_);
}

void TTimeLeft::Pause() {
  if (!running_ || paused_)
    return;
  // Folds the time run so far into activeBeforeUs_ before pausing, so activeNow stays frozen while
  // paused.
  activeBeforeUs_ = activeNow();
  paused_ = true;
}

void TTimeLeft::Resume() {
  if (!running_ || !paused_)
    return;
  paused_ = false;
  runningSince_ = clock_();
}

void TTimeLeft::Progress(std::int32_t taskIndex, std::int64_t outputUs) {
  if (!running_)
    return;
  outputUs = std::max<std::int64_t>(outputUs, 0);
  // Example: task 0 reports 3 s then 5 s, so doneUs_ is 5 s; task 1 then reports 1 s, and with the
  // reset it adds 1 s for 6 s rather than nothing.
  if (taskIndex != lastTask_) {
    lastTask_ = taskIndex;
    lastOutputUs_ = 0;
  }
  doneUs_ += std::max<std::int64_t>(outputUs - lastOutputUs_, 0);
  // Keeping the maximum means a report that goes backwards adds nothing, and the later catch-up is
  // not counted twice.
  lastOutputUs_ = std::max(lastOutputUs_, outputUs);
  samples_.push_back({activeNow(), doneUs_});
  dropSamplesBeforeWindow();
}

void TTimeLeft::dropSamplesBeforeWindow() {
  // The oldest sample kept is the last one at or before the window's start.
  const std::int64_t windowStart = samples_.back().activeUs - windowUs_;
  // Example: with a 10 s window and samples at 0, 12, 16 and 25 s, the start is 15 s; 0 is dropped
  // because 12 still precedes the start, then 16 stops it, leaving 12 as the oldest.
  while (samples_.size() > 2 && samples_[1].activeUs <= windowStart)
    samples_.pop_front();
}

std::optional<double> TTimeLeft::Speed() const {
  if (samples_.size() < 2 || samples_.back().activeUs < warmUpUs_)
    return std::nullopt;
  const Sample &first = samples_.front();
  const Sample &last = samples_.back();
  const std::int64_t span = last.activeUs - first.activeUs;
  if (span <= 0 || last.doneUs <= first.doneUs)
    return std::nullopt;
  return double(last.doneUs - first.doneUs) / double(span);
}

std::optional<std::int64_t> TTimeLeft::SecondsFor(std::int64_t remainingOutputUs) const {
  std::optional<double> speed = Speed();
  if (!speed)
    return std::nullopt;
  double seconds = double(std::max<std::int64_t>(remainingOutputUs, 0)) / *speed / 1e6;
  // Example: 60 s of output left at speed 2.0 gives 30 s; 61 s gives 30.5, rounded up to 31.
  return std::int64_t(std::ceil(seconds));
}

} // namespace tarvo
