// Starting, pausing and stopping a task; the worker thread and the end of a run.

#include "core/MainThreadQueue.h"
#include "engine/binding/FFUtils.h"
#include "engine/encoder/FFmpeg.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tarvo {

namespace {

void applyPriority(TThreadPriority priority) {
  if (priority == TThreadPriority::Idle) {
    sched_param param{};
    sched_setscheduler(0, SCHED_IDLE, &param);
  }
  static constexpr int kNice[] = {19, 10, 5, 0, -5, -10, -15};
  const int nice = kNice[static_cast<int>(priority)];
  // Raising a priority needs privileges most users lack: the thread then keeps the default.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
}

} // namespace

void TCustomFFmpeg::Start(bool threaded, TThreadPriority priority) {
  if (running_ || terminated_)
    return;
  const char *missing = !output_          ? "At least one output file must be specified"
                        : inputs_.empty() ? "At least one input file must be specified"
                                          : nullptr;
  if (missing) {
    Log(llQuiet, missing);
    exceptionRaised_ = true;
    exceptionMsg_ = missing;
    notifyTerminated();
    return;
  }
  running_ = true;
  stopRequest_ = false;
  finished_ = false;
  runDone_ = false;
  if (threaded)
    worker_ = std::thread([this, priority] { workerMain(priority); });
  else
    runAndTerminate();
}

void TCustomFFmpeg::workerMain(TThreadPriority priority) {
  applyPriority(priority);
  runAndTerminate();
}

void TCustomFFmpeg::runAndTerminate() {
  // Each stage in its own guard: a failure in one must not skip the others.
  auto guarded = [this](auto &&stage) {
    try {
      stage();
    } catch (const std::exception &e) {
      exceptionRaised_ = true;
      exceptionMsg_ = e.what();
      Log(llQuiet, e.what());
    }
  };
  guarded([this] { Run(); });
  guarded([this] { releaseRunResources(); });
  guarded([this] { notifyTerminated(); });
  runDone_ = true;
}

void TCustomFFmpeg::notifyTerminated() {
  running_ = false;
  terminated_ = true;
  if (OnTerminated)
    OnTerminated();
}

void TCustomFFmpeg::waitWhilePaused() {
  std::unique_lock lock(pauseMutex_);
  pauseChanged_.wait(lock, [this] { return !paused_ || stopRequest_; });
}

void TCustomFFmpeg::Pause() {
  paused_ = true;
}

void TCustomFFmpeg::Resume() {
  {
    std::lock_guard lock(pauseMutex_);
    paused_ = false;
  }
  pauseChanged_.notify_all();
}

// Waits until done() holds; on the main thread the calls workers marshal keep being served.
static void waitServing(const std::function<bool()> &done) {
  TMainThreadQueue &queue = TMainThreadQueue::instance();
  while (!done()) {
    if (queue.isMainThread())
      queue.drainFor(std::chrono::milliseconds(20));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void TCustomFFmpeg::Stop(bool wait) {
  if (running_) {
    {
      std::lock_guard lock(pauseMutex_);
      stopRequest_ = true;
    }
    pauseChanged_.notify_all();
    if (wait) {
      waitServing([this] { return runDone_.load(); });
      if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
    }
    return;
  }
  if (terminated_ || noticeThread_.joinable())
    return;
  // never started: the notice still comes, from a thread of its own like a run's would
  noticeThread_ = std::thread([this] { notifyTerminated(); });
  if (wait) {
    waitServing([this] { return terminated_.load(); });
    noticeThread_.join();
  }
}

} // namespace tarvo
