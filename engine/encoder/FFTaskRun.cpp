// Starting, pausing and stopping a task; the worker thread and the end of a run.

#include "engine/binding/FFUtils.h"
#include "engine/encoder/FFmpeg.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tarvo {

namespace {

// Drives a task's lifecycle under stateLock_. life_ moves from Configured to Running in Start(),
// and to Terminated once, either through endOnce() or through Stop() or Withdraw() before any
// start. Start() runs the task on a new worker thread, which first applies the requested priority
// (nice 19 down to -15, plus SCHED_IDLE for Idle), or else on the calling thread. In either case
// runAndTerminate() runs the task, releases its resources and fires OnTerminated at most once.
// Pause, Resume and Stop reach the running loop through paused_, stopRequest_ and the
// stateChanged_ condition variable. Stop(wait) joins the worker or waits for termination, unless
// it is called from the run's own thread.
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

bool TCustomFFmpeg::Running() const {
  std::lock_guard lock(stateLock_);
  return life_ == TLife::Running;
}

bool TCustomFFmpeg::Terminated() const {
  std::lock_guard lock(stateLock_);
  return life_ == TLife::Terminated;
}

bool TCustomFFmpeg::Finished() const {
  std::lock_guard lock(stateLock_);
  return finished_;
}

bool TCustomFFmpeg::ExceptionRaised() const {
  std::lock_guard lock(stateLock_);
  return exceptionRaised_;
}

std::string TCustomFFmpeg::ExceptionMsg() const {
  std::lock_guard lock(stateLock_);
  return exceptionMsg_;
}

void TCustomFFmpeg::recordException(const std::string &message) {
  std::lock_guard lock(stateLock_);
  exceptionRaised_ = true;
  exceptionMsg_ = message;
}

// Only the first caller gets true, so OnTerminated fires once; any Stop waiting for Terminated is
// woken here.
bool TCustomFFmpeg::endOnce() {
  std::lock_guard lock(stateLock_);
  if (life_ == TLife::Terminated)
    return false;
  life_ = TLife::Terminated;
  runThread_ = {};
  stateChanged_.notify_all();
  return true;
}

// Without OpenAtStart a task needs an output and at least one input. A missing one becomes the
// task's exception and ends it at once with OnTerminated, without a run.
void TCustomFFmpeg::Start(bool threaded, TThreadPriority priority) {
  const char *missing = OpenAtStart       ? nullptr
                        : !output_        ? "At least one output file must be specified"
                        : inputs_.empty() ? "At least one input file must be specified"
                                          : nullptr;
  {
    std::lock_guard lock(stateLock_);
    // Only a Configured task starts; a call on a running or terminated task does nothing.
    if (life_ != TLife::Configured)
      return;
    if (!missing) {
      life_ = TLife::Running;
      stopRequest_ = false;
      finished_ = false;
      if (threaded) {
        worker_ = std::thread([this, priority] { workerMain(priority); });
        runThread_ = worker_.get_id();
      } else {
        runThread_ = std::this_thread::get_id();
      }
    }
  }
  if (missing) {
    Log(llQuiet, missing);
    recordException(missing);
    if (endOnce() && OnTerminated)
      OnTerminated();
  } else if (!threaded) {
    runAndTerminate();
  }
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
      recordException(e.what());
      Log(llQuiet, e.what());
    }
  };
  guarded([this] {
    if (OpenAtStart)
      OpenAtStart();
    Run();
  });
  guarded([this] { releaseRunResources(); });
  // releaseSetup runs only for tasks whose setup OpenAtStart performed.
  if (OpenAtStart)
    guarded([this] { releaseSetup(); });
  guarded([this] {
    if (endOnce() && OnTerminated)
      OnTerminated();
  });
}

// paused_ is first read without the lock, so an unpaused loop never takes it. The wait also ends
// on a stop request, so a paused task can be stopped without a Resume.
void TCustomFFmpeg::waitWhilePaused() {
  if (!paused_)
    return;
  std::unique_lock lock(stateLock_);
  stateChanged_.wait(lock, [this] { return !paused_ || stopRequest_; });
}

// Takes effect at the run loop's next waitWhilePaused check.
void TCustomFFmpeg::Pause() {
  paused_ = true;
}

void TCustomFFmpeg::Resume() {
  std::lock_guard lock(stateLock_);
  paused_ = false;
  stateChanged_.notify_all();
}

// Unlike Stop, this ends a never-started task without firing OnTerminated.
void TCustomFFmpeg::Withdraw() {
  std::lock_guard lock(stateLock_);
  if (life_ == TLife::Configured)
    life_ = TLife::Terminated;
}

void TCustomFFmpeg::Stop(bool wait) {
  bool neverRan = false;
  std::thread worker;
  {
    std::unique_lock lock(stateLock_);
    if (life_ == TLife::Configured) {
      // never started: its notice comes all the same, from here
      life_ = TLife::Terminated;
      neverRan = true;
    } else if (life_ == TLife::Running) {
      stopRequest_ = true;
      stateChanged_.notify_all();
    }
    // Waiting from the run's own thread, for example inside one of its callbacks, would never
    // return, so that case returns at once.
    const bool ownThread =
        runThread_ == std::this_thread::get_id() || worker_.get_id() == std::this_thread::get_id();
    if (wait && !ownThread) {
      if (worker_.joinable())
        worker = std::move(worker_);
      else // a run on the thread of another caller
        stateChanged_.wait(lock, [this] { return life_ == TLife::Terminated; });
    }
  }
  // OnTerminated and the join run outside the lock.
  if (neverRan && OnTerminated)
    OnTerminated();
  if (worker.joinable())
    worker.join();
}

} // namespace tarvo
