#pragma once
// The encoder component: the host's interface to the engine. A queue of conversion tasks (one
// TFFmpeg each) run one or several at a time on worker threads, with progress, termination and
// hook events.
//
// Threads: every operation is called from the host's main thread. With TriggerEventInMainThread
// (the default) OnProgress, OnTerminate and OnPreviewBitmap are posted to the main thread's queue
// as reports and arrive when the host drains it: a worker never waits for the host, and of the
// progress and preview reports only the latest of each task is kept until then. Without it they
// are called on the worker that produced them, one at a time, and must not call the encoder.
// OnBeforeFindStreamInfo comes while AddTask opens the input. The hooks always run on the worker,
// serialised per kind across tasks.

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
  // A task opened only when it starts: its input, output and encoders are set up on its worker
  // just before it converts and let go when it ends, so a long queue holds neither files nor
  // memory for the tasks that wait. Options name both files. A task that cannot be set up ends
  // with the message its set-up would have given, and SetupFailure names the step. Its hooks
  // and OnBeforeFindStreamInfo run on its worker.
  int AddDeferredTask(const TInputOptions &input, const TOutputOptions &output);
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
  // The clock (microseconds) of the progress and preview intervals of tasks added from now on;
  // empty: the system's monotonic clock.
  std::function<int64_t()> Clock;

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
  std::unique_ptr<TFFmpeg> newTask();
  // On the thread that sets the task up: a negative code with the message in the task's
  // LastErrorMessage.
  int openInput(TFFmpeg &task, const std::string &fileName, const TInputOptions *options);
  int openOutput(TFFmpeg &task, const std::string &fileName, const TOutputOptions *options);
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
  void taskTerminated(TFFmpeg *task);
  void onMainThread(const std::function<void()> &call);

  // A report on its way from a worker to the host.
  struct TReport {
    enum class Kind { Progress, Termination, Preview } kind = Kind::Progress;
    TProgressInfo progress;
    TTerminateInfo termination;
    TPreviewInfo preview;
    std::shared_ptr<TBitmap> previewBitmap; // a copy: the task draws the next frame into its own

    static TReport Of(const TProgressInfo &info);
    static TReport Of(const TTerminateInfo &info);
    static TReport Of(const TPreviewInfo &info, const TBitmap &bitmap);
  };
  // Hands a report to the host (see Threads above); a report with a key replaces a pending one
  // with the same key. Terminations are issued under terminationLock_, so they keep its order.
  void issue(TReport report, const void *latestKey = nullptr);
  void deliver(const TReport &report);
  // The next task to start, or none; takeNext under terminationLock_.
  TFFmpeg *nextToStart();
  TFFmpeg *takeNext();

  std::vector<std::unique_ptr<TFFmpeg>> tasks_;
  // Guards the run counters, the queue position and the order of termination notices.
  std::mutex terminationLock_;
  // Each kind of hook is called under its own lock; the destructor clears the handlers under them.
  std::mutex videoHookLock_, frameHookLock_, audioHookLock_, probeLock_;
  // Without main-thread delivery: serialises the reports and guards their handlers.
  std::mutex deliveryLock_;
  // Records handed to the host: owned by the delivering thread (see deliveryLock_).
  TProgressInfo progressInfo_;
  TPreviewInfo previewInfo_;
  // Owned by the worker holding the matching hook lock.
  TFrameHookInfo frameHookInfo_;
  THookInfo hookInfo_;
  // Under terminationLock_.
  int finishedCount_ = 0, nextIndex_ = 0, toStart_ = 0;
  std::atomic<bool> allTerminated_{false}, threaded_{false}, working_{false}, paused_{false};
  std::atomic<bool> preview_{false}, previewBitmap_{false};
  // TriggerEventInMainThread and ThreadPriority as they were when the tasks started.
  std::atomic<bool> reportsOnMainThread_{true};
  TThreadPriority runPriority_ = TThreadPriority::Normal;
  std::atomic<int> progressInterval_{500};
};

} // namespace tarvo
