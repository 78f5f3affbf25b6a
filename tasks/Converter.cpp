#include "tasks/Converter.h"

#include "media/BitmapPicture.h"
#include "tasks/OutputFile.h"
#include "tasks/OutputProfile.h"

#include <filesystem>

namespace tarvo {

TConverter::TConverter() = default;

TConverter::~TConverter() {
  // notices still on their way must not reach a host that is going away
  OnProgress = nullptr;
  OnTerminate = nullptr;
  OnVideoOutputHook = nullptr;
  if (Encoder) {
    try {
      Encoder->Stop(true);
      Encoder->ClearTasks();
    } catch (const std::exception &) {
      // The encoder frees its tasks itself when it is destroyed.
    }
  }
  // before the members its event handlers use are gone
  Encoder.reset();
}

bool TConverter::InitEngine() {
  Encoder = std::make_unique<TFFEncoder>();
  bool loaded = Encoder->LibrariesLoaded() || Encoder->LoadLibraries(AppPath + "LibAV");
  if (!loaded)
    LastError = Encoder->LastErrorMessage;
  Encoder->OnProgress = [this](TFFEncoder *sender, PProgressInfo info) {
    if (OnProgress)
      OnProgress(sender, info);
  };
  Encoder->OnTerminate = [this](TFFEncoder *sender, const TTerminateInfo &info) {
    if (OnTerminate)
      OnTerminate(sender, info);
  };
  // Worker thread: draws from the watermark copies only, never from the tasks themselves.
  Encoder->OnVideoOutputHook = [this](TFFEncoder *sender, PHookInfo info) {
    if (info->Bitmap)
      Watermarks.Burn(info->TaskIndex, media::ViewOfBitmap(*info->Bitmap));
    if (OnVideoOutputHook)
      OnVideoOutputHook(sender, info);
  };
  Encoder->OnPreviewBitmap = [this](TFFEncoder *sender, const TPreviewInfo &info) {
    if (OnPreview)
      OnPreview(sender, info);
  };
  Encoder->ThreadPriority = static_cast<TThreadPriority>(Priority);
  return loaded;
}

void TConverter::setState(TConverterState state) {
  State = state;
  if (OnStateChange)
    OnStateChange(this);
}

void TConverter::Start() {
  Encoder->StartTask(1);
  setState(csConverting);
}

void TConverter::PauseResume() {
  if (Encoder->Paused()) {
    Encoder->Resume();
    setState(csConverting);
  } else {
    Encoder->Pause();
    setState(csPaused);
  }
}

void TConverter::SetPreview(bool on) {
  if (Encoder)
    Encoder->SetPreviewBitmap(on);
}

void TConverter::Stop() {
  try {
    if (Encoder)
      Encoder->Stop(true);
  } catch (const std::exception &) {
    // A failing stop leaves nothing to do: the state becomes stopped regardless.
  }
  setState(csStopped);
}

void TConverter::ClearEngineTasks() {
  try {
    if (Encoder)
      Encoder->ClearTasks();
  } catch (const std::exception &) {
    // Refused until the engine's all-done notice: the batch end clears them then.
    return;
  }
  Watermarks.Clear();
  queuedOutputs_.clear();
}

void TConverter::DropTask(TTaskItem &task) {
  if (!Encoder || task.EngineIndex < 0 || task.EngineIndex >= Encoder->TaskCount())
    return;
  Encoder->RemoveTask(task.EngineIndex);
  Watermarks.Removed(task.EngineIndex);
  queuedOutputs_.erase(task.OutputFile);
  task.EngineIndex = -1;
}

bool TConverter::setupFailed(TTaskItem &task, const std::string &text) {
  LastError = text;
  task.ErrorText = text;
  return false;
}

TOutputOptions TConverter::BuildOutputOptions(TTaskItem &task) {
  TOutputOptions options;
  InitOutputOptions(options);
  if (!OptionContext)
    OptionContext = MachineOptionContext();
  options.Options = BuildOptionString(task, *OptionContext);
  options.FileName =
      OutputFileName(task.Source.FileName, OutputPath, tasks::FormatExtension(task.Format),
                     Overwrite != 0, queuedOutputs_, &Sources);
  task.OutputFile = options.FileName;
  options.VideoOutputHook = task.Watermark != 0 && std::filesystem::exists(task.WatermarkFile);
  return options;
}

bool TConverter::PublishOutput(TTaskItem &task, std::string &error) {
  // a bound, not a loop forever: another program would have to take every name we try
  for (int attempt = 0; attempt < 100; ++attempt) {
    const bool replace = Overwrite != 0 && !Sources.Reaches(task.OutputFile);
    switch (ClaimOutput(task.PartialFile, task.OutputFile, replace, error)) {
    case TClaim::Claimed:
      return true;
    case TClaim::Failed:
      DiscardOutput(task.PartialFile);
      return false;
    case TClaim::Taken:
      task.OutputFile =
          OutputFileName(task.Source.FileName, OutputPath, tasks::FormatExtension(task.Format),
                         false, queuedOutputs_, &Sources);
      queuedOutputs_.insert(task.OutputFile);
    }
  }
  DiscardOutput(task.PartialFile);
  error = "Cannot move the converted file into place: no free name for " + task.OutputFile;
  return false;
}

bool TConverter::SetupTask(TTaskItem &task) {
  LastError.clear();
  if (task.Status == tsConverting)
    return setupFailed(task, "Can't Change inputconfig When Converting");
  InitInputOptions(task.InputOptions);
  task.InputOptions.FileName = task.Source.FileName;
  task.OutputOptions = BuildOutputOptions(task);
  if (ReachesSource(task.OutputFile, task.Source.FileName))
    return setupFailed(task, "***Cannot do convert, error: the output file " + task.OutputFile +
                                 " would replace the source file");
  // The engine writes beside the output and the file is moved into place once it is complete.
  task.PartialFile = PartialOutputName(task.OutputFile);
  TOutputOptions engineOptions = task.OutputOptions;
  engineOptions.FileName = task.PartialFile;
  // opened when the task starts: a long list holds no file and no encoder while it waits
  task.EngineIndex = Encoder->AddDeferredTask(task.InputOptions, engineOptions);
  Watermarks.Publish(task);
  queuedOutputs_.insert(task.OutputFile);
  task.ErrorText.clear();
  return true;
}

} // namespace tarvo
