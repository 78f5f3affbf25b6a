#pragma once
// The driver between the task list and the engine: engine start-up, set-up of one task, start,
// pause, resume and stop, and the probing of files at import. Main thread only, except the probe
// functions, which the import worker calls; TTaskControl never lets an import and a conversion
// overlap, and makes the engine before the worker starts.

#include "engine/Engine.h"
#include "tasks/EngineErrorText.h"
#include "tasks/OptionString.h"
#include "tasks/TaskItem.h"
#include "tasks/WatermarkBoard.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace tarvo {

enum TConverterState : std::uint8_t { csIdle = 0, csConverting = 1, csPaused = 2, csStopped = 3 };

class TConverter {
public:
  TConverter();
  // Clears the engine's task list and destroys the encoder.
  ~TConverter();
  TConverter(const TConverter &) = delete;
  TConverter &operator=(const TConverter &) = delete;

  std::uint8_t State = csIdle;
  std::unique_ptr<TFFEncoder> Encoder;
  std::uint8_t Priority = 0; // 0 is the idle priority
  std::uint8_t Overwrite = 0;
  std::string AppPath;    // with trailing separator
  std::string OutputPath; // with trailing separator
  std::string LastError;
  std::int32_t ThumbWidth = 120, ThumbHeight = 68;
  // Thumbnails reach their frame by seeking to the key frame before it where timestamps allow.
  bool SeekForThumbnails = true;
  // The machine's AAC encoder and processor count unless a test sets them.
  std::optional<TOptionContext> OptionContext;

  // With the reason in the user's words.
  std::function<void(TConverter *, const std::string &fileName, const std::string &reason)>
      OnOpenFailed;
  std::function<void(TConverter *, TTaskItem *)> OnThumbFailed;
  std::function<void(TConverter *, TTaskItem *)> OnThumbReady;
  TProgressEvent OnProgress;
  TTerminateEvent OnTerminate;
  // After the watermark is drawn, on the engine's worker thread.
  TVideoHookEvent OnVideoOutputHook;
  std::function<void(TConverter *)> OnStateChange;
  // Main thread: the latest frame being encoded, about ten a second while previews are on.
  TPreviewBitmapEvent OnPreview;

  // The watermarks of queued tasks as the output video hook draws them.
  TWatermarkBoard Watermarks;
  // The files of every task in the list: no output is ever written over one of them.
  TSourceGuard Sources;

  bool InitEngine();
  // Makes the engine unless there is one (libraries from AppPath, the executable's folder unless
  // set); true when its libraries are loaded.
  bool PrepareEngine();
  void Start();
  void PauseResume();
  void Stop();
  // Previews of the frames being encoded, handed to OnPreview; switching them off mid-conversion
  // leaves the conversion as it was.
  void SetPreview(bool on);
  void ClearEngineTasks();
  void DropTask(TTaskItem &task);

  bool SetupTask(TTaskItem &task);
  TOutputOptions BuildOutputOptions(TTaskItem &task);
  // Moves a finished task's file from its hidden name to its output name in one step; when
  // that name was taken meanwhile (and may not be replaced) the next free name is used.
  bool PublishOutput(TTaskItem &task, std::string &error);
  // Keeps a name from later tasks of the batch, as a set-up does; for showing a plan.
  void ReserveOutput(const std::string &outputFile) { queuedOutputs_.insert(outputFile); }

  bool ProbeFile(TTaskItem &task, std::uint8_t device);
  void EstimateFrameCount(TTaskItem &task);
  void MakeThumbnail(TTaskItem &task);

private:
  void setState(TConverterState state);
  bool setupFailed(TTaskItem &task, const std::string &text);
  // Output names given to the tasks queued in the engine.
  std::set<std::string> queuedOutputs_;
};

} // namespace tarvo
