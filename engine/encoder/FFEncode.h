#pragma once
// The encoder component: the host's interface to the engine. A queue of conversion tasks (one
// TFFmpeg each) run one or several at a time on worker threads, with progress, termination and
// hook events.
//
// Threads: every operation is called from the host's main thread. OnProgress, OnTerminate and
// OnBeforeFindStreamInfo arrive on the main thread when TriggerEventInMainThread is set (the
// worker waits meanwhile), else on the worker (OnTerminate: on a short-lived delivery thread).
// The hooks always run on the worker, serialised per kind across tasks.

#include "engine/binding/FFBase.h"
#include "engine/encoder/FFRecords.h"
#include "engine/probe/FFDecode.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarvo {

class TFFEncoder;
class TFFmpeg;

using TProgressEvent = std::function<void(TFFEncoder *sender, PProgressInfo info)>;
using TTerminateEvent = std::function<void(TFFEncoder *sender, const TTerminateInfo &info)>;
using TFrameHookEvent = std::function<void(TFFEncoder *sender, PFrameHookInfo info)>;
using TAudioHookEvent =
    std::function<void(TFFEncoder *sender, int taskIndex, int64_t pts, uint8_t *samples, int size,
                       int sampleRate, int channels, int sampleFormat)>;
using TVideoHookEvent = std::function<void(TFFEncoder *sender, PHookInfo info)>;
using TPreviewBitmapEvent = std::function<void(TFFEncoder *sender, const TPreviewInfo &info)>;
using TEncoderProbeEvent = std::function<void(TFFEncoder *sender, AVFormatContext *context)>;

class TCustomEncoder : public TFFBaseComponent {
public:
  using TFFBaseComponent::TFFBaseComponent;
  std::string LastErrorMessage;
};

class TFFEncoder : public TCustomEncoder {
public:
  TFFEncoder();
  ~TFFEncoder() override;
  TFFEncoder(const TFFEncoder &) = delete;
  TFFEncoder &operator=(const TFFEncoder &) = delete;

  bool LibrariesLoaded() const;
  bool LoadLibraries(const std::string &folder);

  // Queue (refused while working with "Cannot %s while working.").
  int AddTask(const std::string &fileName, TInputOptions *options = nullptr);
  // A further input of a task (joined into one output with TOutputOptions::Join); answers
  // the input's index in the task or a negative error.
  int AddInput(int taskIndex, const std::string &fileName, TInputOptions *options = nullptr);
  int SetOutput(int taskIndex, const std::string &fileName, TOutputOptions *options = nullptr);
  void RemoveTask(int taskIndex);
  int TaskCount() const { return static_cast<int>(tasks_.size()); }
  // The decoder attached to an input of a queued task (its file information, read-only).
  TFFDecoder &TaskDecoder(int taskIndex, int input = 0);
  void ClearTasks();

  // Count > 0: up to Count tasks at once on worker threads, returning at once; 0: every task in
  // turn on the calling thread, returning after the all-done notice.
  void StartTask(int count);
  void Pause();
  void Resume();
  // Stops every task; with wait, returns when they ended, serving main-thread calls meanwhile.
  void Stop(bool wait);

  bool Paused() const { return paused_; }
  bool Working() const { return working_; }
  bool AllTerminated() const { return allTerminated_; }

  // Preview window (drawn by the toolkit) and preview images handed to OnPreviewBitmap; both
  // apply to every queued task at once.
  bool Preview() const { return preview_; }
  void SetPreview(bool preview);
  bool PreviewBitmap() const { return previewBitmap_; }
  void SetPreviewBitmap(bool previewBitmap);
  int ProgressInterval() const { return progressInterval_; }
  void SetProgressInterval(int ms) { progressInterval_ = ms <= 100 ? 100 : ms; }
  TThreadPriority ThreadPriority = TThreadPriority::Normal;
  bool TriggerEventInMainThread = true;

  TProgressEvent OnProgress;
  TTerminateEvent OnTerminate;
  TVideoHookEvent OnVideoInputHook, OnVideoOutputHook;
  TFrameHookEvent OnFrameInputHook, OnFrameOutputHook;
  TAudioHookEvent OnAudioHook;
  TPreviewBitmapEvent OnPreviewBitmap;
  TEncoderProbeEvent OnBeforeFindStreamInfo;

  // Probes files for the host before they are queued.
  TFFDecoder Decoder;

private:
  TFFmpeg &task(int index);
  void refuseWhileWorking(const char *operation) const;
  void wireTask(TFFmpeg &task);
  void wireHooks(TFFmpeg &task, const TOutputOptions &options);
  void applyPreview(TFFmpeg &task);
  // Tasks decode frames for a preview when either preview is on.
  bool previewWanted() const { return preview_ || previewBitmap_; }
  void updateTasksPreview();
  void attachDecoder(TFFmpeg &task, int input);
  void silence(TFFmpeg &task);
  int indexOf(const TFFmpeg *task) const;
  void startNext();
  void taskTerminated(TFFmpeg *task);
  // On a delivery thread of its own (threaded, or not working), after every notice issued
  // before it; else at once on the caller.
  void deliverTermination(const TTerminateInfo &info);
  void onMainThread(const std::function<void()> &call);
  void waitForDeliveries();

  std::vector<std::unique_ptr<TFFmpeg>> tasks_;
  std::recursive_mutex terminationLock_;
  std::mutex progressLock_, videoHookLock_, frameHookLock_, audioHookLock_, previewLock_,
      probeLock_;
  TProgressInfo progressInfo_;
  TFrameHookInfo frameHookInfo_;
  THookInfo hookInfo_;
  TPreviewInfo previewInfo_;
  int finishedCount_ = 0, nextIndex_ = 0, toStart_ = 0;
  std::atomic<bool> allTerminated_{false}, threaded_{false}, working_{false}, paused_{false};
  std::atomic<bool> preview_{false}, previewBitmap_{false};
  int progressInterval_ = 500;
  // Delivery threads hand notices over strictly in the order they were issued.
  std::mutex deliveryLock_;
  std::condition_variable deliveryTurn_;
  uint64_t nextTicket_ = 0, servingTicket_ = 0;
  std::atomic<int> deliveriesRunning_{0};
};

} // namespace tarvo
