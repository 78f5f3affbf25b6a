#pragma once
// The process logger and the bridge that receives FFmpeg's log lines.
//
// Engine code logs through TFFLogger::Logger().Log(sender, level, text); FFmpeg's lines arrive
// through the bridge callback, are cut into whole lines per thread, folded when repeated and
// passed on with the logger as sender. The host sees every line through OnLog, on the main thread
// when TriggerEventInMainThread is set (the producing worker waits meanwhile). Logging never
// raises.

#include "engine/binding/FFBase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace tarvo {

using TLogEvent = std::function<void(const TLogSource *sender, uint64_t threadId, TLogLevel level,
                                     const std::string &text)>;

class TFFLogger : public TFFBaseComponent {
public:
  // A host-created logger replaces an auto-created one; a second host-created one is refused
  // with std::logic_error("Allow creating only one instance of TFFLogger.").
  TFFLogger();
  ~TFFLogger() override;
  TFFLogger(const TFFLogger &) = delete;
  TFFLogger &operator=(const TFFLogger &) = delete;

  // The process logger; creates an auto-created one when none exists.
  static TFFLogger &Logger();

  TLogLevel LogLevel() const;
  // Also sets the level FFmpeg filters its own lines with.
  void SetLogLevel(TLogLevel level);
  bool TriggerEventInMainThread() const;
  void SetTriggerEventInMainThread(bool onMainThread);
  void SetOnLog(TLogEvent onLog);
  bool AutoCreated() const { return autoCreated_; }

  // A line from engine code: dropped when its level is above LogLevel.
  void Log(const TLogSource *sender, TLogLevel level, const std::string &text);
  void LogF(const TLogSource *sender, TLogLevel level, const char *format, ...)
      __attribute__((format(printf, 4, 5)));
  // A whole line from FFmpeg (already filtered by FFmpeg's level) produced by threadId.
  void LogFromFFmpeg(uint64_t threadId, TLogLevel level, const std::string &text);

private:
  struct AutoCreatedTag {};
  explicit TFFLogger(AutoCreatedTag);
  void Deliver(const TLogSource *sender, uint64_t threadId, TLogLevel level,
               const std::string &text, bool waitForMainThread);

  mutable std::mutex lock_;
  TLogLevel logLevel_ = llInfo;
  bool triggerEventInMainThread_ = true;
  TLogEvent onLog_;
  bool autoCreated_ = false;
};

// Text FFmpeg handed over per thread that does not yet end in a line feed.
class TLogList {
public:
  std::string &PendingText(uint64_t threadId) { return items_[threadId]; }
  // Forgets a thread with nothing pending, so ended threads leave nothing behind.
  void Release(uint64_t threadId);

private:
  std::map<uint64_t, std::string> items_;
};

// Hands FFmpeg the bridge callback and the level in force (FFmpeg's info level until LogLevel is
// set); the loader calls it once avutil is bound.
void InstallLogBridge();

} // namespace tarvo
