#pragma once
// How long a conversion still needs, from its recent speed: the output time gained over the last
// stretch of converting time. Paused time does not count, and a slow start (opening files, a
// first key frame) is forgotten once the window has moved past it. Main thread only.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace tarvo {

using TClock = std::function<std::chrono::steady_clock::time_point()>;

class TTimeLeft {
public:
  explicit TTimeLeft(TClock clock = &std::chrono::steady_clock::now,
                     std::chrono::milliseconds window = std::chrono::seconds(10),
                     std::chrono::milliseconds warmUp = std::chrono::seconds(2));

  // A batch begins: everything measured before is forgotten.
  void Start();
  // The batch ended or was stopped: no estimate until the next start.
  void Reset();
  void Pause();
  void Resume();
  // A progress report: the output time the task of this engine index has reached. A new index
  // means the next task of the queue started from zero.
  void Progress(std::int32_t taskIndex, std::int64_t outputUs);

  // Output microseconds converted per microsecond of converting time over the window; none
  // before the batch has converted for the warm-up time.
  std::optional<double> Speed() const;
  // Whole seconds (rounded up) to convert this much more output; none while the speed is unknown.
  std::optional<std::int64_t> SecondsFor(std::int64_t remainingOutputUs) const;

private:
  struct Sample {
    std::int64_t activeUs; // converting time since the start
    std::int64_t doneUs;   // output converted since the start, over all tasks
  };
  std::int64_t activeNow() const;
  void dropSamplesBeforeWindow();

  TClock clock_;
  std::int64_t windowUs_;
  std::int64_t warmUpUs_;
  bool running_ = false;
  bool paused_ = false;
  std::int64_t activeBeforeUs_ = 0; // converting time up to runningSince_
  std::chrono::steady_clock::time_point runningSince_;
  std::int32_t lastTask_ = -1;
  std::int64_t lastOutputUs_ = 0;
  std::int64_t doneUs_ = 0;
  std::deque<Sample> samples_;
};

} // namespace tarvo
