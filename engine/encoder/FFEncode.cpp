/*
 * Runs a queue of conversion tasks for the host and relays what their workers report. Each task
 * comes from newTask and is opened either at once (AddTask) or on its worker (AddDeferredTask). It
 * is then wired so its progress, preview and termination callbacks become TReport values handed to
 * issue, which posts them to the main-thread queue or delivers them at once under deliveryLock_.
 * StartTask hands tasks out through takeNext under terminationLock_. In threaded runs each
 * termination starts the next waiting task, and the last one issues the all-done notice. Hooks go
 * straight to the host's handlers under a per-kind lock, with the task's current index filled in.
 */
#include "engine/encoder/FFEncode.h"

#include "core/MainThreadQueue.h"
#include "engine/binding/FFException.h"
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFUtils.h"
#include "engine/encoder/FFmpeg.h"

#include <algorithm>

namespace tarvo {

void InitInputOptions(TInputOptions &options) {
  options = TInputOptions();
}
void InitOutputOptions(TOutputOptions &options) {
  options = TOutputOptions();
}

namespace {
// The all-done notice is told apart from a task's notice by its task index of -1, with Finished
// set, no exception and an empty message.
const TTerminateInfo kAllDone{-1, true, false, ""};
} // namespace

TFFEncoder::TFFEncoder() : TCustomEncoder("encoder") {}

TFFEncoder::~TFFEncoder() {
  // No event reaches the host from here on: each handler is cleared under the lock it is read
  // under, then the tasks are stopped and joined and what they left in the queue is dropped.
  {
    std::lock_guard lock(deliveryLock_);
    OnProgress = nullptr;
    OnTerminate = nullptr;
    OnPreviewBitmap = nullptr;
  }
  {
    std::lock_guard lock(videoHookLock_);
    OnVideoInputHook = OnVideoOutputHook = nullptr;
  }
  {
    std::lock_guard lock(frameHookLock_);
    OnFrameInputHook = OnFrameOutputHook = nullptr;
  }
  {
    std::lock_guard lock(audioHookLock_);
    OnAudioHook = nullptr;
  }
  {
    std::lock_guard lock(probeLock_);
    OnBeforeFindStreamInfo = nullptr;
  }
  {
    std::lock_guard lock(terminationLock_);
    // With toStart_ at zero, takeNext returns nothing, so a task ending during teardown cannot
    // start another.
    toStart_ = 0;
  }
  for (auto &task : tasks_)
    silence(*task);
  TMainThreadQueue::instance().withdraw(this);
  tasks_.clear();
}

bool TFFEncoder::LibrariesLoaded() const {
  return TFFLoader::Instance().Loaded(EncoderLibraries);
}

bool TFFEncoder::LoadLibraries(const std::string &folder) {
  TFFLoader &loader = TFFLoader::Instance();
  loader.SetLibraryPath(folder);
  if (loader.Load(EncoderLibraries))
    return true;
  LastErrorMessage = loader.LastError();
  return false;
}

// Guards every queue-changing call, but working_ stays true after a run has ended until ClearTasks
// resets it.
void TFFEncoder::refuseWhileWorking(const char *operation) const {
  if (working_)
    throw FFmpegException(Format("Cannot %s while working.", operation));
}

// Bounds-checked access behind every index-taking call: -1 or TaskCount() throws the out-of-bounds
// message.
TFFmpeg &TFFEncoder::task(int index) {
  if (index < 0 || index >= TaskCount())
    throw FFmpegException(Format("List index out of bounds (%d)", index));
  return *tasks_[index];
}

// A linear search gives the task's current position, so reports stay correct after RemoveTask
// shifts later tasks down; -1 means the task is no longer queued.
int TFFEncoder::indexOf(const TFFmpeg *task) const {
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i].get() == task)
      return static_cast<int>(i);
  return -1;
}

// Reads TriggerEventInMainThread as it is now, not the snapshot StartTask takes.
void TFFEncoder::onMainThread(const std::function<void()> &call) {
  if (TriggerEventInMainThread)
    TMainThreadQueue::instance().call(call);
  else
    call();
}

// The name is fixed at creation ("task#0", "task#1", ...), so after removals it can differ from
// indexOf. The clock and timeouts are copied as they are at this moment.
std::unique_ptr<TFFmpeg> TFFEncoder::newTask() {
  auto task = std::make_unique<TFFmpeg>("task#" + std::to_string(tasks_.size()));
  applyPreview(*task);
  task->Clock = Clock;
  task->SetStrict(true);
  task->ReadTimeout = ReadTimeout();
  task->WriteTimeout = WriteTimeout();
  return task;
}

int TFFEncoder::AddTask(const std::string &fileName, TInputOptions *options) {
  refuseWhileWorking("AddTask");
  std::unique_ptr<TFFmpeg> added = newTask();
  TFFmpeg *task = added.get();
  // The handler is read under probeLock_, so the destructor's clearing of it cannot interleave
  // with this check.
  task->OnBeforeFindStreamInfo = [this](AVFormatContext *context) {
    std::lock_guard lock(probeLock_);
    if (OnBeforeFindStreamInfo)
      onMainThread([&] { OnBeforeFindStreamInfo(this, context); });
  };
  // Only an empty FileName in the caller's options is filled in; a non-empty one is left as given.
  if (options && options->FileName.empty())
    options->FileName = fileName;
  const int ret = openInput(*task, fileName, options);
  // On failure the task is discarded when added goes out of scope, and its message is kept on the
  // encoder.
  if (ret < 0) {
    LastErrorMessage = task->LastErrorMessage;
    return ret;
  }
  // ret is the input's index in the task, so the first input's decoder is named like "task#0
  // in#0".
  attachDecoder(*task, ret);
  wireTask(*task);
  tasks_.push_back(std::move(added));
  // The new task's index, for example 2 when two tasks were already queued.
  return TaskCount() - 1;
}

int TFFEncoder::AddDeferredTask(const TInputOptions &input, const TOutputOptions &output) {
  refuseWhileWorking("AddDeferredTask");
  std::unique_ptr<TFFmpeg> added = newTask();
  TFFmpeg *task = added.get();
  // on the task's worker, which never waits for the host
  task->OnBeforeFindStreamInfo = [this](AVFormatContext *context) {
    std::lock_guard lock(probeLock_);
    if (OnBeforeFindStreamInfo)
      OnBeforeFindStreamInfo(this, context);
  };
  wireHooks(*task, output);
  // The options are captured by value, because the caller's records may be gone when the worker
  // starts. task stays a raw pointer owned by tasks_.
  task->OpenAtStart = [this, task, input, output] {
    if (openInput(*task, input.FileName, &input) < 0) {
      task->SetupFailure = TSetupFailure::Input;
      throw FFmpegException(task->LastErrorMessage);
    }
    if (openOutput(*task, output.FileName, &output) < 0) {
      task->SetupFailure = TSetupFailure::Output;
      throw FFmpegException(task->LastErrorMessage);
    }
  };
  wireTask(*task);
  tasks_.push_back(std::move(added));
  return TaskCount() - 1;
}

// Options and presets are parsed before AddInput. Any exception from parsing or opening becomes
// -1, with its text in the task's LastErrorMessage.
int TFFEncoder::openInput(TFFmpeg &task, const std::string &fileName,
                          const TInputOptions *options) {
  try {
    if (options) {
      task.ParseOptions(options->Options);
      task.ParsePresets(options->Presets);
    }
    return task.AddInput(fileName);
  } catch (const std::exception &e) {
    task.LastErrorMessage = e.what();
    return -1;
  }
}

// The task's message is cleared first. On an exception, a message the task set itself is kept and
// the exception text is appended unless the two are equal: "x" plus "y" gives "x\ny".
int TFFEncoder::openOutput(TFFmpeg &task, const std::string &fileName,
                           const TOutputOptions *options) {
  task.LastErrorMessage.clear();
  task.SetStrict(true);
  try {
    if (options) {
      task.SetVideoHookBitsPixel(options->VideoHookBitsPixel);
      task.ParseOptions(options->Options);
      task.ParsePresets(options->Presets);
    }
    // Without options the output is never joined.
    return task.SetOutput(fileName, options && options->Join);
  } catch (const std::exception &e) {
    const std::string &own = task.LastErrorMessage;
    task.LastErrorMessage = own.empty() || own == e.what() ? e.what() : own + "\n" + e.what();
    return -1;
  }
}

// Decoders are pushed in the order inputs open, so their positions match the indexes that AddInput
// returns.
void TFFEncoder::attachDecoder(TFFmpeg &task, int input) {
  auto decoder = std::make_unique<TFFDecoder>(task.LogName() + " in#" + std::to_string(input));
  decoder->Attach(task.InputContext(input));
  task.Decoders.push_back(std::move(decoder));
}

TFFDecoder &TFFEncoder::TaskDecoder(int taskIndex, int input) {
  TFFmpeg &t = task(taskIndex);
  if (input < 0 || input >= static_cast<int>(t.Decoders.size()))
    throw FFmpegException(Format("List index out of bounds (%d)", input));
  return *t.Decoders[input];
}

void TFFEncoder::wireTask(TFFmpeg &task) {
  TFFmpeg *t = &task;
  // Each report carries the task's current index. The key &t->OnProgress lets a newer progress
  // report of the same task replace a pending one instead of queuing behind it.
  task.OnProgress = [this, t](const TProgressData &data) {
    const TProgressInfo info{indexOf(t),       data.FileIndex,       data.FrameNumber,
                             data.FPS,         data.Quality,         data.BitRate,
                             data.CurrentSize, data.CurrentDuration, data.TotalDuration};
    issue(TReport::Of(info), &t->OnProgress);
    // a run on the host's own thread reports as it goes
    TMainThreadQueue &queue = TMainThreadQueue::instance();
    // threaded_ false means the task runs inside StartTask on the calling thread, so draining
    // helps only when that thread is the main one.
    if (!threaded_ && reportsOnMainThread_ && queue.isMainThread())
      queue.drain();
  };
  // taskTerminated also starts the next queued task in threaded runs.
  task.OnTerminated = [this, t] { taskTerminated(t); };
}

void TFFEncoder::wireHooks(TFFmpeg &task, const TOutputOptions &options) {
  TFFmpeg *t = &task;
  // The handler member is read at call time, so one set or cleared after wiring is honoured. The
  // worker's info is copied into the shared frameHookInfo_, and the host receives a pointer to
  // that copy.
  auto frameHook = [this, t](TFrameHookEvent TFFEncoder::*event) {
    return [this, t, event](TFrameHookInfo &info) {
      std::lock_guard lock(frameHookLock_);
      if (!(this->*event))
        return;
      frameHookInfo_ = info;
      frameHookInfo_.TaskIndex = indexOf(t);
      (this->*event)(this, &frameHookInfo_);
    };
  };
  // Like frameHook, except that Update and StopHook are copied back afterwards, since the host
  // answers through those two fields.
  auto videoHook = [this, t](TVideoHookEvent TFFEncoder::*event) {
    return [this, t, event](THookInfo &info) {
      std::lock_guard lock(videoHookLock_);
      if (!(this->*event))
        return;
      hookInfo_ = info;
      hookInfo_.TaskIndex = indexOf(t);
      (this->*event)(this, &hookInfo_);
      info.Update = hookInfo_.Update;
      info.StopHook = hookInfo_.StopHook;
    };
  };
  // Hooks are reset first, so rewiring with other options drops hooks no longer asked for.
  task.Hooks = TTaskHooks();
  if (options.VideoInputHook)
    task.Hooks.videoInput = videoHook(&TFFEncoder::OnVideoInputHook);
  if (options.VideoOutputHook)
    task.Hooks.videoOutput = videoHook(&TFFEncoder::OnVideoOutputHook);
  if (options.FrameInputHook)
    task.Hooks.frameInput = frameHook(&TFFEncoder::OnFrameInputHook);
  if (options.FrameOutputHook)
    task.Hooks.frameOutput = frameHook(&TFFEncoder::OnFrameOutputHook);
  if (options.AudioHook)
    task.Hooks.audio = [this, t](int64_t pts, uint8_t *samples, int size, int rate, int channels,
                                 int format) {
      std::lock_guard lock(audioHookLock_);
      if (OnAudioHook)
        OnAudioHook(this, indexOf(t), pts, samples, size, rate, channels, format);
    };
}

// ReadTimeout is refreshed, so the task uses the current value rather than the one copied when it
// was created.
int TFFEncoder::AddInput(int taskIndex, const std::string &fileName, TInputOptions *options) {
  refuseWhileWorking("AddInput");
  TFFmpeg &t = task(taskIndex);
  if (options && options->FileName.empty())
    options->FileName = fileName;
  t.ReadTimeout = ReadTimeout();
  const int ret = openInput(t, fileName, options);
  if (ret < 0)
    LastErrorMessage = t.LastErrorMessage;
  else
    attachDecoder(t, ret);
  return ret;
}

// With options, the hooks are rewired before the output opens; without options, every hook is
// removed.
int TFFEncoder::SetOutput(int taskIndex, const std::string &fileName, TOutputOptions *options) {
  refuseWhileWorking("SetOutput");
  TFFmpeg &t = task(taskIndex);
  if (options) {
    if (options->FileName.empty())
      options->FileName = fileName;
    wireHooks(t, *options);
  } else {
    t.Hooks = TTaskHooks();
  }
  t.ReadTimeout = ReadTimeout();
  t.WriteTimeout = WriteTimeout();
  const int ret = openOutput(t, fileName, options);
  if (ret < 0)
    LastErrorMessage = t.LastErrorMessage;
  return ret;
}

void TFFEncoder::RemoveTask(int taskIndex) {
  refuseWhileWorking("RemoveTask");
  // a task that leaves the queue before it ran sends no notice
  silence(task(taskIndex));
  // Erasing shifts every later task down by one, and indexOf reflects this in their reports.
  tasks_.erase(tasks_.begin() + taskIndex);
}

void TFFEncoder::silence(TFFmpeg &task) {
  task.Withdraw();
  task.Stop(true);
}

// Unlike the other queue calls, this is allowed once all tasks have terminated. It is the only
// place that resets working_, which readies the encoder for another StartTask.
void TFFEncoder::ClearTasks() {
  if (working_ && !allTerminated_)
    throw FFmpegException("Cannot ClearTasks while working.");
  for (auto &t : tasks_)
    silence(*t);
  tasks_.clear();
  LastErrorMessage.clear();
  finishedCount_ = nextIndex_ = toStart_ = 0;
  allTerminated_ = threaded_ = working_ = paused_ = false;
}

void TFFEncoder::StartTask(int count) {
  refuseWhileWorking("StartTask");
  reportsOnMainThread_ = TriggerEventInMainThread;
  runPriority_ = ThreadPriority;
  {
    std::lock_guard lock(terminationLock_);
    finishedCount_ = 0;
    nextIndex_ = 0;
    // Every queued task is to start, and each takeNext lowers toStart_ by one.
    toStart_ = TaskCount();
    allTerminated_ = false;
    threaded_ = count > 0;
    working_ = true;
    paused_ = false;
    // An empty queue ends at once with the all-done notice, and the loops below then find nothing
    // to start.
    if (TaskCount() == 0) {
      allTerminated_ = true;
      issue(TReport::Of(kAllDone));
    }
  }
  // Starts up to count tasks. For example, count 2 with five tasks starts tasks 0 and 1, and each
  // later termination starts the next until toStart_ reaches 0.
  if (threaded_) {
    for (int i = 0; i < count; ++i)
      if (TFFmpeg *next = nextToStart())
        next->Start(true, runPriority_);
    return;
  }
  TMainThreadQueue &queue = TMainThreadQueue::instance();
  // Sequential run: each Start(false) runs a task on this thread. Draining after each one delivers
  // its reports, and the final drain delivers the all-done notice.
  const bool deliverHere = reportsOnMainThread_ && queue.isMainThread();
  while (TFFmpeg *next = nextToStart()) {
    next->Start(false, runPriority_);
    if (deliverHere)
      queue.drain();
  }
  if (deliverHere)
    queue.drain();
}

TFFmpeg *TFFEncoder::nextToStart() {
  std::lock_guard lock(terminationLock_);
  return takeNext();
}

// The caller holds terminationLock_. The interval is converted from milliseconds to microseconds
// (500 becomes 500000). A task taken while the run is paused starts paused.
TFFmpeg *TFFEncoder::takeNext() {
  if (toStart_ <= 0)
    return nullptr;
  --toStart_;
  TFFmpeg *next = tasks_[nextIndex_++].get();
  next->ProgressIntervalUs = int64_t(progressInterval_) * 1000;
  if (paused_)
    next->Pause();
  return next;
}

// The notice is issued under the lock, so notices keep the order in which tasks ended. With three
// tasks, the third termination after toStart_ reached 0 also issues all-done.
void TFFEncoder::taskTerminated(TFFmpeg *task) {
  TFFmpeg *next = nullptr;
  {
    std::lock_guard lock(terminationLock_);
    issue(TReport::Of(TTerminateInfo{indexOf(task), task->Finished(), task->ExceptionRaised(),
                                     task->ExceptionMsg(), task->SetupFailure}));
    ++finishedCount_;
    if (toStart_ == 0 && finishedCount_ == TaskCount()) {
      allTerminated_ = true;
      issue(TReport::Of(kAllDone));
    } else if (threaded_) {
      next = takeNext();
    }
  }
  if (next)
    next->Start(true, runPriority_);
}

TFFEncoder::TReport TFFEncoder::TReport::Of(const TProgressInfo &info) {
  TReport report;
  report.kind = Kind::Progress;
  report.progress = info;
  return report;
}

TFFEncoder::TReport TFFEncoder::TReport::Of(const TTerminateInfo &info) {
  TReport report;
  report.kind = Kind::Termination;
  report.termination = info;
  return report;
}

TFFEncoder::TReport TFFEncoder::TReport::Of(const TPreviewInfo &info, const TBitmap &bitmap) {
  TReport report;
  report.kind = Kind::Preview;
  report.preview = info;
  report.previewBitmap = std::make_shared<TBitmap>(bitmap);
  return report;
}

// When posting, the encoder is the owner, so withdraw(this) in the destructor can drop the report.
// Otherwise the report is delivered at once, one at a time across workers.
void TFFEncoder::issue(TReport report, const void *latestKey) {
  if (reportsOnMainThread_) {
    TMainThreadQueue::instance().post(
        {this, latestKey, [this, report = std::move(report)] { deliver(report); }});
    return;
  }
  std::lock_guard lock(deliveryLock_);
  deliver(report);
}

// The host receives pointers to progressInfo_ and previewInfo_, which the next report overwrites.
// A throwing handler is logged as an error, not passed on.
void TFFEncoder::deliver(const TReport &report) {
  static const char *const kEventNames[] = {"Progress", "Terminate", "PreviewBitmap"};
  try {
    switch (report.kind) {
    case TReport::Kind::Progress:
      if (OnProgress) {
        progressInfo_ = report.progress;
        OnProgress(this, &progressInfo_);
      }
      break;
    case TReport::Kind::Termination:
      if (OnTerminate)
        OnTerminate(this, report.termination);
      break;
    case TReport::Kind::Preview:
      // Checked again here, because PreviewBitmap may have been switched off after the report was
      // posted.
      if (previewBitmap_ && OnPreviewBitmap) {
        previewInfo_ = report.preview;
        // The pointer refers to the report's own copy, so it stays valid during the handler while
        // the task draws its next frame.
        previewInfo_.Bitmap = report.previewBitmap.get();
        OnPreviewBitmap(this, previewInfo_);
      }
      break;
    }
  } catch (const std::exception &e) {
    Log(llError,
        std::string("Error occurs ") + kEventNames[int(report.kind)] + " event: " + e.what());
  }
}

// paused_ stays set, so tasks started later by takeNext also start paused.
void TFFEncoder::Pause() {
  if (!working_ || paused_)
    return;
  std::lock_guard lock(terminationLock_);
  for (auto &t : tasks_)
    t->Pause();
  paused_ = true;
}

void TFFEncoder::Resume() {
  if (!working_ || !paused_)
    return;
  std::lock_guard lock(terminationLock_);
  for (auto &t : tasks_)
    t->Resume();
  paused_ = false;
}

// toStart_ is zeroed even when nothing is running, so no waiting task can start after this call.
void TFFEncoder::Stop(bool wait) {
  {
    std::lock_guard lock(terminationLock_);
    toStart_ = 0;
  }
  if (!working_)
    return;
  for (auto &task : tasks_)
    task->Stop(wait);
}

// The key &t->OnPreview keeps only the newest pending preview of each task in the queue.
void TFFEncoder::applyPreview(TFFmpeg &task) {
  TFFmpeg *t = &task;
  task.Preview = previewWanted();
  task.OnPreview = [this, t](TBitmap &bitmap, int frameNumber, int64_t pts) {
    if (!previewBitmap_)
      return;
    issue(TReport::Of(TPreviewInfo{indexOf(t), nullptr, frameNumber, pts}, bitmap), &t->OnPreview);
  };
}

void TFFEncoder::SetPreview(bool preview) {
  preview_ = preview;
  updateTasksPreview();
}

void TFFEncoder::SetPreviewBitmap(bool previewBitmap) {
  previewBitmap_ = previewBitmap;
  updateTasksPreview();
}

// Each task gets the combined flag, so turning one preview off keeps frames decoded while the
// other is on.
void TFFEncoder::updateTasksPreview() {
  for (auto &t : tasks_)
    t->Preview = previewWanted();
}

} // namespace tarvo
