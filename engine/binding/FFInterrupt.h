#pragma once
// FFmpeg's interrupt callback for blocking I/O: aborts an open, probe or read that has taken
// longer than the component's timeout, or that was canceled.

#include "engine/binding/FFApi.h"
#include "engine/binding/FFLogLevel.h"

#include <atomic>
#include <cstdint>

namespace tarvo {

class TIOInterrupt {
public:
  // writing only changes the log texts ("connecting/writing timeout").
  TIOInterrupt(const TLogSource *owner, bool writing);

  void SetTimeoutMs(int ms) { timeoutMs_ = ms; }
  // Starts the clock of a blocking operation.
  void Start();
  // Makes the operation in progress (or the next one) stop at FFmpeg's next check.
  void Cancel() { canceled_ = true; }

  // To be placed in AVFormatContext::interrupt_callback; valid while this object lives.
  AVIOInterruptCB Callback() { return {&TIOInterrupt::Check, this}; }

private:
  static int Check(void *self);

  const TLogSource *owner_;
  bool writing_;
  int timeoutMs_ = 0;
  std::atomic<int64_t> startUs_{0};
  std::atomic<bool> canceled_{false};
};

} // namespace tarvo
