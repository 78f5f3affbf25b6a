#include "engine/binding/FFLog.h"

#include "core/MainThreadQueue.h"
#include "engine/binding/FFApi.h"
#include "engine/binding/FFUtils.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

std::mutex processLoggerLock;
TFFLogger *processLogger = nullptr;

struct LogBridge {
  std::mutex lock;
  TLogList pending;
  std::atomic<int> levelInForce{32};
  std::string lastMessage;
  int repeatCount = 0;
};

LogBridge &bridge() {
  static LogBridge *instance = new LogBridge; // outlives every thread that may still log
  return *instance;
}

struct Line {
  TLogLevel level;
  std::string text;
};

// "[parent @ 0x...] [context @ 0x...] " for a message that starts a line.
std::string ContextPrefix(void *context) {
  const AVClass *avClass = *static_cast<const AVClass **>(context);
  if (avClass == nullptr)
    return {};
  std::string prefix;
  if (avClass->parent_log_context_offset != 0) {
    auto *parent = *reinterpret_cast<const AVClass ***>(static_cast<uint8_t *>(context) +
                                                        avClass->parent_log_context_offset);
    if (parent != nullptr && *parent != nullptr && (*parent)->item_name != nullptr)
      prefix += Format("[%s @ %p] ", (*parent)->item_name(parent), static_cast<void *>(parent));
  }
  if (avClass->item_name != nullptr)
    prefix += Format("[%s @ %p] ", avClass->item_name(context), context);
  return prefix;
}

// "%s" with a null argument formats nothing: the pipeline uses it to flush a repeat notice.
std::string FormatMessage(const char *format, va_list args) {
  if (format == nullptr)
    return {};
  if (std::strcmp(format, "%s") == 0) {
    va_list copy;
    va_copy(copy, args);
    const char *text = va_arg(copy, const char *);
    va_end(copy);
    return text != nullptr ? std::string(text) : std::string();
  }
  return FormatV(format, args);
}

// Folds repeats and cuts the thread's pending text into whole lines; runs under the bridge lock.
void CollectLines(LogBridge &state, uint64_t threadId, TLogLevel level, const std::string &text,
                  std::vector<Line> &lines) {
  if (!text.empty() && text.back() == '\n' && text == state.lastMessage) {
    ++state.repeatCount;
    return;
  }
  if (state.repeatCount > 1)
    lines.push_back({level, Format("    Last message repeated %d times", state.repeatCount)});
  state.repeatCount = 0;
  state.lastMessage = text;

  std::string &pending = state.pending.PendingText(threadId);
  pending += text;
  size_t lineFeed;
  while ((lineFeed = pending.find('\n')) != std::string::npos) {
    lines.push_back({level, pending.substr(0, lineFeed)});
    pending.erase(0, lineFeed + 1);
  }
  state.pending.Release(threadId);
}

} // namespace

void TLogList::Release(uint64_t threadId) {
  auto item = items_.find(threadId);
  if (item != items_.end() && item->second.empty())
    items_.erase(item);
}

TFFLogger::TFFLogger() : TFFBaseComponent("logger") {
  TFFLogger *replaced;
  {
    std::lock_guard guard(processLoggerLock);
    if (processLogger != nullptr && !processLogger->autoCreated_)
      throw std::logic_error("Allow creating only one instance of TFFLogger.");
    replaced = processLogger;
    processLogger = this;
  }
  delete replaced;
}

TFFLogger::TFFLogger(AutoCreatedTag) : TFFBaseComponent("logger"), autoCreated_(true) {}

TFFLogger::~TFFLogger() {
  std::lock_guard guard(processLoggerLock);
  if (processLogger == this)
    processLogger = nullptr;
}

TFFLogger &TFFLogger::Logger() {
  std::lock_guard guard(processLoggerLock);
  if (processLogger == nullptr)
    processLogger = new TFFLogger(AutoCreatedTag{});
  return *processLogger;
}

TLogLevel TFFLogger::LogLevel() const {
  std::lock_guard guard(lock_);
  return logLevel_;
}

void TFFLogger::SetLogLevel(TLogLevel level) {
  {
    std::lock_guard guard(lock_);
    logLevel_ = level;
  }
  bridge().levelInForce = LogLevelToFFmpeg(level);
  if (ff::av_log_set_level != nullptr)
    ff::av_log_set_level(LogLevelToFFmpeg(level));
}

bool TFFLogger::TriggerEventInMainThread() const {
  std::lock_guard guard(lock_);
  return triggerEventInMainThread_;
}

void TFFLogger::SetTriggerEventInMainThread(bool onMainThread) {
  std::lock_guard guard(lock_);
  triggerEventInMainThread_ = onMainThread;
}

void TFFLogger::SetOnLog(TLogEvent onLog) {
  std::lock_guard guard(lock_);
  onLog_ = std::move(onLog);
}

void TFFLogger::Log(const TLogSource *sender, TLogLevel level, const std::string &text) {
  if (level > LogLevel())
    return;
  Deliver(sender, CurrentThreadId(), level, text, true);
}

void TFFLogger::LogF(const TLogSource *sender, TLogLevel level, const char *format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  Log(sender, level, text);
}

void TLogSource::Log(TLogLevel level, const std::string &text) const {
  TFFLogger::Logger().Log(this, level, text);
}

void TLogSource::LogF(TLogLevel level, const char *format, ...) const {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  Log(level, text);
}

// FFmpeg logs from its own threads too (a decoder's frame threads), which the main thread may be
// waiting for inside an FFmpeg call: those lines are posted, never waited for.
void TFFLogger::LogFromFFmpeg(uint64_t threadId, TLogLevel level, const std::string &text) {
  Deliver(this, threadId, level, text, false);
}

// The lock only guards reading the handler: holding it while a worker waits for the main thread
// would deadlock the moment the main thread logs too.
void TFFLogger::Deliver(const TLogSource *sender, uint64_t threadId, TLogLevel level,
                        const std::string &text, bool waitForMainThread) {
  TLogEvent onLog;
  bool onMainThread;
  {
    std::lock_guard guard(lock_);
    onLog = onLog_;
    onMainThread = triggerEventInMainThread_;
  }
  if (!onLog)
    return;
  try {
    if (onMainThread && waitForMainThread)
      TMainThreadQueue::instance().call([&] { onLog(sender, threadId, level, text); });
    else if (onMainThread)
      TMainThreadQueue::instance().post(
          [onLog, sender, threadId, level, text] { onLog(sender, threadId, level, text); });
    else
      onLog(sender, threadId, level, text);
  } catch (...) {
    // A failing handler must not break the code that logged.
  }
}

namespace {

void FFmpegLogCallback(void *context, int level, const char *format, va_list args) {
  level &= 0xff; // higher bits carry colour hints
  if (level > 127)
    level -= 256; // AV_LOG_QUIET (-8) arrives as a negative number
  LogBridge &state = bridge();
  if (level > state.levelInForce)
    return;
  const uint64_t threadId = CurrentThreadId();
  std::vector<Line> lines;
  {
    std::lock_guard guard(state.lock);
    std::string text;
    if (context != nullptr && state.pending.PendingText(threadId).empty())
      text = ContextPrefix(context);
    text += FormatMessage(format, args);
    CollectLines(state, threadId, LogLevelFromFFmpeg(level), text, lines);
  }
  // Delivered outside the bridge lock: a main-thread handler may itself call into FFmpeg.
  TFFLogger &logger = TFFLogger::Logger();
  for (const Line &line : lines)
    logger.LogFromFFmpeg(threadId, line.level, line.text);
}

} // namespace

void InstallLogBridge() {
  ff::av_log_set_callback(&FFmpegLogCallback);
  ff::av_log_set_level(bridge().levelInForce);
}

int LogBridgeLevel() {
  return bridge().levelInForce;
}

} // namespace tarvo
