/*
 * Answers FFmpeg's interrupt poll: returning 1 aborts the blocking call, either after Cancel or
 * once the time since Start exceeds the timeout, with a log line naming which.
 */
#include "engine/binding/FFInterrupt.h"

#include "engine/binding/FFLog.h"

namespace tarvo {

TIOInterrupt::TIOInterrupt(const TLogSource *owner, bool writing)
    : owner_(owner), writing_(writing) {}

void TIOInterrupt::Start() {
  canceled_ = false;
  startUs_ = ff::av_gettime_relative();
}

int TIOInterrupt::Check(void *self) {
  auto *interrupt = static_cast<TIOInterrupt *>(self);
  if (interrupt->canceled_) {
    TFFLogger::Logger().Log(interrupt->owner_, llInfo,
                            interrupt->writing_ ? "connecting/writing canceled"
                                                : "connecting/reading canceled");
    return 1;
  }
  // Without a positive timeout, or before Start sets the clock, only Cancel can abort.
  if (interrupt->timeoutMs_ <= 0 || interrupt->startUs_ == 0)
    return 0;
  // A timeout of 30000 ms allows 30,000,000 us on the relative clock.
  if (ff::av_gettime_relative() - interrupt->startUs_ <= int64_t(interrupt->timeoutMs_) * 1000)
    return 0;
  TFFLogger::Logger().Log(interrupt->owner_, llInfo,
                          interrupt->writing_ ? "connecting/writing timeout"
                                              : "connecting/reading timeout");
  return 1;
}

} // namespace tarvo
