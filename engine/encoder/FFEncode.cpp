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

TFFEncoder::TFFEncoder() : TCustomEncoder("encoder") {}

TFFEncoder::~TFFEncoder() {
  // no event reaches the host from here on
  OnProgress = nullptr;
  OnTerminate = nullptr;
  OnVideoInputHook = OnVideoOutputHook = nullptr;
  OnFrameInputHook = OnFrameOutputHook = nullptr;
  OnPreviewBitmap = nullptr;
  OnAudioHook = nullptr;
  OnBeforeFindStreamInfo = nullptr;
  toStart_ = 0;
  for (auto &task : tasks_)
    task->Stop(true);
  waitForDeliveries();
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

void TFFEncoder::refuseWhileWorking(const char *operation) const {
  if (working_)
    throw FFmpegException(Format("Cannot %s while working.", operation));
}

TFFmpeg &TFFEncoder::task(int index) {
  if (index < 0 || index >= TaskCount())
    throw FFmpegException(Format("List index out of bounds (%d)", index));
  return *tasks_[index];
}

int TFFEncoder::indexOf(const TFFmpeg *task) const {
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i].get() == task)
      return static_cast<int>(i);
  return -1;
}

void TFFEncoder::onMainThread(const std::function<void()> &call) {
  if (TriggerEventInMainThread)
    TMainThreadQueue::instance().call(call);
  else
    call();
}

int TFFEncoder::AddTask(const std::string &fileName, TInputOptions *options) {
  refuseWhileWorking("AddTask");
  auto added = std::make_unique<TFFmpeg>("task#" + std::to_string(tasks_.size()));
  TFFmpeg *task = added.get();
  try {
    task->OnBeforeFindStreamInfo = [this, task](AVFormatContext *context) {
      std::lock_guard lock(probeLock_);
      if (OnBeforeFindStreamInfo)
        onMainThread([&] { OnBeforeFindStreamInfo(this, context); });
      (void)task;
    };
    applyPreview(*task);
    task->SetStrict(true);
    if (options) {
      if (options->FileName.empty())
        options->FileName = fileName;
      task->ParseOptions(options->Options);
      task->ParsePresets(options->Presets);
    }
    task->ReadTimeout = ReadTimeout();
    task->WriteTimeout = WriteTimeout();
    const int ret = task->AddInput(fileName);
    if (ret < 0) {
      LastErrorMessage = task->LastErrorMessage;
      return ret;
    }
    attachDecoder(*task, ret);
    wireTask(*task);
    tasks_.push_back(std::move(added));
    return TaskCount() - 1;
  } catch (const std::exception &e) {
    LastErrorMessage = e.what();
    return -1;
  }
}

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
  task.OnProgress = [this, t](const TProgressData &data) {
    std::lock_guard lock(progressLock_);
    if (!OnProgress)
      return;
    progressInfo_.TaskIndex = indexOf(t);
    progressInfo_.FileIndex = data.FileIndex;
    progressInfo_.FrameNumber = data.FrameNumber;
    progressInfo_.FPS = data.FPS;
    progressInfo_.Quality = data.Quality;
    progressInfo_.BitRate = data.BitRate;
    progressInfo_.CurrentSize = data.CurrentSize;
    progressInfo_.CurrentDuration = data.CurrentDuration;
    progressInfo_.TotalDuration = data.TotalDuration;
    onMainThread([this] { OnProgress(this, &progressInfo_); });
  };
  task.OnTerminated = [this, t] { taskTerminated(t); };
}

void TFFEncoder::wireHooks(TFFmpeg &task, const TOutputOptions &options) {
  TFFmpeg *t = &task;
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

int TFFEncoder::AddInput(int taskIndex, const std::string &fileName, TInputOptions *options) {
  refuseWhileWorking("AddInput");
  TFFmpeg &t = task(taskIndex);
  try {
    if (options) {
      if (options->FileName.empty())
        options->FileName = fileName;
      t.ParseOptions(options->Options);
      t.ParsePresets(options->Presets);
    }
    t.ReadTimeout = ReadTimeout();
    const int ret = t.AddInput(fileName);
    if (ret < 0)
      LastErrorMessage = t.LastErrorMessage;
    else
      attachDecoder(t, ret);
    return ret;
  } catch (const std::exception &e) {
    LastErrorMessage = e.what();
    return -1;
  }
}

int TFFEncoder::SetOutput(int taskIndex, const std::string &fileName, TOutputOptions *options) {
  refuseWhileWorking("SetOutput");
  TFFmpeg &t = task(taskIndex);
  t.LastErrorMessage.clear();
  t.SetStrict(true);
  try {
    bool join = false;
    if (options) {
      if (options->FileName.empty())
        options->FileName = fileName;
      wireHooks(t, *options);
      t.SetVideoHookBitsPixel(options->VideoHookBitsPixel);
      t.ParseOptions(options->Options);
      t.ParsePresets(options->Presets);
      join = options->Join;
    } else {
      t.Hooks = TTaskHooks();
    }
    t.ReadTimeout = ReadTimeout();
    t.WriteTimeout = WriteTimeout();
    const int ret = t.SetOutput(fileName, join);
    if (ret < 0)
      LastErrorMessage = t.LastErrorMessage;
    return ret;
  } catch (const std::exception &e) {
    const std::string &own = t.LastErrorMessage;
    LastErrorMessage = own.empty() || own == e.what() ? e.what() : own + "\n" + e.what();
    return -1;
  }
}

void TFFEncoder::RemoveTask(int taskIndex) {
  refuseWhileWorking("RemoveTask");
  // a task that leaves the queue before it ran sends no notice
  silence(task(taskIndex));
  tasks_.erase(tasks_.begin() + taskIndex);
}

void TFFEncoder::silence(TFFmpeg &task) {
  task.OnTerminated = nullptr;
  task.OnProgress = nullptr;
  task.Stop(true);
}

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
  {
    std::lock_guard lock(terminationLock_);
    finishedCount_ = 0;
    nextIndex_ = 0;
    toStart_ = TaskCount();
    allTerminated_ = false;
    threaded_ = count > 0;
    working_ = true;
    paused_ = false;
  }
  if (TaskCount() == 0) {
    std::lock_guard lock(terminationLock_);
    allTerminated_ = true;
    if (OnTerminate)
      deliverTermination({-1, true, false, ""});
    return;
  }
  if (threaded_) {
    std::lock_guard lock(terminationLock_);
    for (int i = 0; i < count && toStart_ > 0; ++i)
      startNext();
    return;
  }
  while (toStart_ > 0)
    startNext();
}

void TFFEncoder::startNext() {
  TFFmpeg *next = nullptr;
  {
    std::lock_guard lock(terminationLock_);
    if (toStart_ <= 0)
      return;
    --toStart_;
    next = tasks_[nextIndex_++].get();
    next->ProgressIntervalUs = int64_t(progressInterval_) * 1000;
    if (paused_)
      next->Pause();
  }
  next->Start(threaded_, ThreadPriority);
}

void TFFEncoder::taskTerminated(TFFmpeg *task) {
  std::unique_lock lock(terminationLock_);
  if (OnTerminate) {
    const TTerminateInfo info{indexOf(task), task->Finished(), task->ExceptionRaised(),
                              task->ExceptionMsg()};
    deliverTermination(info);
  }
  ++finishedCount_;
  if (toStart_ == 0) {
    if (finishedCount_ >= TaskCount()) {
      allTerminated_ = true;
      if (OnTerminate)
        deliverTermination({-1, true, false, ""});
    }
  } else if (threaded_) {
    startNext();
  }
}

void TFFEncoder::deliverTermination(const TTerminateInfo &info) {
  if (!threaded_ && working_) {
    OnTerminate(this, info);
    return;
  }
  uint64_t ticket;
  {
    std::lock_guard lock(deliveryLock_);
    ticket = nextTicket_++;
  }
  ++deliveriesRunning_;
  std::thread([this, info, ticket, handler = OnTerminate] {
    {
      std::unique_lock lock(deliveryLock_);
      deliveryTurn_.wait(lock, [&] { return servingTicket_ == ticket; });
    }
    try {
      onMainThread([&] { handler(this, info); });
    } catch (const std::exception &e) {
      Log(llError, std::string("Error occurs Terminate event: ") + e.what());
    }
    {
      std::lock_guard lock(deliveryLock_);
      ++servingTicket_;
    }
    deliveryTurn_.notify_all();
    --deliveriesRunning_;
  }).detach();
}

void TFFEncoder::waitForDeliveries() {
  TMainThreadQueue &queue = TMainThreadQueue::instance();
  while (deliveriesRunning_ > 0) {
    if (queue.isMainThread())
      queue.drainFor(std::chrono::milliseconds(10));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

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

void TFFEncoder::Stop(bool wait) {
  {
    std::lock_guard lock(terminationLock_);
    toStart_ = 0;
  }
  if (!working_)
    return;
  for (size_t i = 0; i < tasks_.size(); ++i)
    tasks_[i]->Stop(wait);
}

void TFFEncoder::applyPreview(TFFmpeg &task) {
  TFFmpeg *t = &task;
  task.Preview = previewWanted();
  task.OnPreview = [this, t](TBitmap &bitmap, int frameNumber, int64_t pts) {
    std::lock_guard lock(previewLock_);
    if (!previewBitmap_ || !OnPreviewBitmap)
      return;
    previewInfo_ = {indexOf(t), &bitmap, frameNumber, pts};
    onMainThread([this] { OnPreviewBitmap(this, previewInfo_); });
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

void TFFEncoder::updateTasksPreview() {
  for (auto &t : tasks_)
    t->Preview = previewWanted();
}

} // namespace tarvo
