/*
 * Runs the task page's conversion lifecycle between the task list, the converter and a host that
 * supplies dialogs and redraws. The constructor hooks the converter's callbacks. Imports run on a
 * TLoadThread worker that probes each file and posts new tasks to the main thread, guarded by Busy
 * and a set of source keys. StartConversion sets up waiting tasks and starts the engine. Progress
 * reports update tasks and TimeLeft; a task's termination publishes or discards its output, and
 * the batch's termination resets every task.
 */
#include "tasks/TaskControl.h"

#include "core/MainThreadQueue.h"
#include "i18n/Language.h"
#include "tasks/OutputFile.h"
#include "tasks/TaskBarState.h"

#include <algorithm>
#include <filesystem>

namespace tarvo {

TTaskControl::TTaskControl(TTaskList &list, TConverter &converter, const app::Settings &settings,
                           app::OutputList &outputs, TTaskControlHost host)
    : list_(list), converter_(converter), settings_(settings), outputs_(outputs),
      host_(std::move(host)) {
  converter_.OnProgress = [this](TFFEncoder *, PProgressInfo info) { HandleProgress(*info); };
  converter_.OnTerminate = [this](TFFEncoder *, const TTerminateInfo &info) {
    HandleTerminate(info);
  };
  converter_.OnOpenFailed = [this](TConverter *, const std::string &path,
                                   const std::string &reason) {
    // Thumbnail failures below queue only the file name, with an empty reason.
    FailedFile.Push({path, reason});
    if (host_.PostAddFailed)
      host_.PostAddFailed();
  };
  converter_.OnThumbFailed = [this](TConverter *, TTaskItem *task) {
    FailedFile.Push({task->Source.FileName, {}});
    if (host_.PostThumbFailed)
      host_.PostThumbFailed();
  };
}

TTaskControl::~TTaskControl() {
  // closing while converting: what the stopped tasks wrote goes with them
  if (converter_.State == csConverting || converter_.State == csPaused) {
    converter_.Stop();
    // Only tasks with an engine index were queued in the engine, so only their partial files are
    // discarded.
    for (int i = 0; i < list_.Count(); ++i)
      if (list_.Task(i).EngineIndex >= 0)
        DiscardOutput(list_.Task(i).PartialFile);
  }
  // Detaches the progress and termination handlers, which capture this.
  converter_.OnProgress = nullptr;
  converter_.OnTerminate = nullptr;
  // the worker never waits for the main thread: it ends between two files
  loader_.reset();
  // Drops main-thread jobs posted with this as owner, such as AddFile's appends, so none runs
  // after destruction.
  TMainThreadQueue::instance().withdraw(this);
}

bool TTaskControl::importing() const {
  // The loader is kept after an import ends, so Ended() and not the pointer tells whether one
  // runs.
  return loader_ && !loader_->Ended();
}

bool TTaskControl::BeginImport(const std::vector<std::string> &files, std::uint8_t device) {
  if (Busy || importing() || Converting())
    return false;
  // The worker's probes share the engine and LastError with a start: the engine is made here,
  // on the main thread, and no start is taken until the import ends.
  converter_.PrepareEngine();
  // importing() was false, so any previous loader has ended and can be released.
  loader_.reset();
  // Snapshot taken on the main thread, so the worker tests duplicates without touching the list.
  listedSources_ = list_.SourceKeys();
  FailedFile.Clear();
  Busy = true;
  loader_ = std::make_unique<TLoadThread>(
      files, device, [this](const std::string &path, std::uint8_t d) { AddFile(path, d); });
  loader_->OnStep = host_.ImportStep;
  loader_->Finished = [this] { endImport(); };
  loader_->Start();
  return true;
}

void TTaskControl::CancelImport() {
  if (loader_)
    loader_->Cancel();
}

void TTaskControl::endImport() {
  Busy = false;
  UpdateControls();
  updateTabCaption(1);
  if (host_.ImportEnded)
    host_.ImportEnded();
}

void TTaskControl::AddFile(const std::string &path, std::uint8_t device) {
  std::error_code ec;
  const std::string key = TTaskList::SourceKey(path);
  // A missing path, or one already listed or added earlier in this batch, is skipped silently; ec
  // keeps exists from throwing.
  if (!std::filesystem::exists(path, ec) || listedSources_.count(key))
    return;
  // Wrapped in a shared_ptr so the lambda posted below can hold the task and move it into the list
  // on the main thread.
  auto task = std::make_shared<std::unique_ptr<TTaskItem>>(std::make_unique<TTaskItem>());
  (*task)->Source.FileName = path;
  if (!converter_.ProbeFile(**task, device))
    return;
  // Recorded only after a successful probe, so a later duplicate of a failed file is probed again.
  listedSources_.insert(key);
  TMainThreadQueue::instance().post(
      {this, nullptr, [this, task] { list_.Append(std::move(*task)); }});
}

void TTaskControl::UpdateControls() {
  // SetIdle runs before the host redraws, so the redraw sees its changes.
  if (converter_.State == csIdle)
    SetIdle();
  if (host_.UpdateControls)
    host_.UpdateControls();
}

void TTaskControl::SetIdle() {
  updateTabCaption(1);
  // An idle page that is importing files stays busy until the import ends.
  if (!importing())
    Busy = false;
  converter_.State = csIdle;
}

bool TTaskControl::Converting() const {
  return converter_.State == csConverting || converter_.State == csPaused;
}

void TTaskControl::Action() {
  // Pause and Resume both go to TogglePause, which flips the converter either way.
  switch (ActionCommand(converter_.State, list_.Count())) {
  case TActionCommand::Pause:
  case TActionCommand::Resume:
    TogglePause();
    break;
  case TActionCommand::Start:
    StartConversion();
    break;
  case TActionCommand::AskForFiles:
    if (host_.ShowInformation)
      host_.ShowInformation(i18n::Translate("Message", "Addfile", "Please Add File."));
    break;
  }
}

void TTaskControl::updateTabCaption(int tab) {
  if (host_.UpdateTabCaption)
    host_.UpdateTabCaption(tab);
}

void TTaskControl::StartConversion() {
  if (importing())
    return;
  converter_.Overwrite = settings_.OverWrite ? 1 : 0;
  converter_.OutputPath = settings_.OutPath;
  // Rebuilt at every start from the list plus LaterSources.
  converter_.Sources.Clear();
  for (int i = 0; i < list_.Count(); ++i)
    converter_.Sources.Add(list_.Task(i).Source.FileName);
  for (const std::string &later : LaterSources)
    converter_.Sources.Add(later);
  // The engine is made once; if that fails, the converter's error goes to the last task, shown
  // below when nothing is queued.
  if (!converter_.Encoder && !converter_.InitEngine()) {
    if (list_.Count() > 0)
      list_.Task(list_.Count() - 1).ErrorText = converter_.LastError;
  }
  bool anyQueued = false;
  for (int i = 0; i < list_.Count(); ++i) {
    TTaskItem &task = list_.Task(i);
    // Only tasks not converting and not yet in the engine's queue are set up; tasks queued by an
    // earlier start keep their Queued flag and still count.
    if (task.Status != tsConverting && task.EngineIndex == -1 && converter_.Encoder &&
        converter_.Encoder->LibrariesLoaded()) {
      // From the table, not from whatever the page drew last: an entry never drawn converts
      // to its profile's size too.
      task.FrameSizeText = FrameSizes.frameSizeText(task.FrameSize, task.SrcWidth, task.SrcHeight);
      // Queued is 1 when SetupTask accepted the task, 0 otherwise.
      task.Queued = converter_.SetupTask(task) ? 1 : 0;
      list_.Changed(i);
    }
    anyQueued = anyQueued || task.Queued == 1;
  }
  // With one task queued earlier and one rejected now, the batch still starts.
  if (anyQueued) {
    Busy = true;
    TimeLeft.Start();
    converter_.Start();
    UpdateControls();
  } else if (list_.Count() > 0 && !list_.Task(list_.Count() - 1).ErrorText.empty() &&
             host_.ShowError) {
    // Nothing was queued: the last task's error is shown, since an engine failure was put there.
    host_.ShowError(list_.Task(list_.Count() - 1).ErrorText);
  }
}

void TTaskControl::TogglePause() {
  // The converter flips first; its new state decides whether the time estimate pauses or resumes.
  converter_.PauseResume();
  if (converter_.State == csPaused)
    TimeLeft.Pause();
  else
    TimeLeft.Resume();
  UpdateControls();
}

void TTaskControl::resetTasks() {
  // Every task goes back to waiting and out of the engine's queue, so the next start sets each up
  // afresh.
  TimeLeft.Reset();
  for (int i = 0; i < list_.Count(); ++i) {
    TTaskItem &task = list_.Task(i);
    // what a stopped or never started task wrote is no conversion
    if (task.EngineIndex >= 0)
      DiscardOutput(task.PartialFile);
    task.Status = tsWaiting;
    task.EngineIndex = -1;
    task.Queued = 0;
    list_.Changed(i);
  }
}

void TTaskControl::StopConversion() {
  converter_.Stop();
  // The engine's tasks are cleared before resetTasks sets each EngineIndex back to -1.
  converter_.ClearEngineTasks();
  resetTasks();
  UpdateControls();
}

bool TTaskControl::RemoveEntry(int index) {
  // Refused while converting, but tried while paused, where DropTask decides.
  if (converter_.State == csConverting || index < 0 || index >= list_.Count())
    return false;
  std::string question =
      i18n::Translate("Message", "ConfirmRemove", "Are you sure you want to remove this entry?");
  // Without a ConfirmRemove handler the entry is removed without asking.
  if (host_.ConfirmRemove && !host_.ConfirmRemove(question))
    return false;
  try {
    converter_.DropTask(list_.Task(index));
  } catch (const std::exception &error) {
    // The engine refuses while paused with the task queued: the entry stays.
    if (host_.ShowError)
      host_.ShowError(error.what());
    return false;
  }
  // The entry goes only after the engine has dropped its task.
  list_.Delete(index);
  UpdateControls();
  updateTabCaption(1);
  return true;
}

void TTaskControl::HandleProgress(const TProgressInfo &info) {
  // Reports carry the engine's task index; one no entry has, such as a removed task's, is ignored.
  int index = list_.FindEngineIndex(info.TaskIndex);
  if (index < 0)
    return;
  TTaskItem &task = list_.Task(index);
  task.Progress = info;
  task.CurSize = info.CurrentSize;
  task.CurDurationUs = info.CurrentDuration;
  task.Status = tsConverting;
  // TimeLeft receives each report's engine index and reached output time.
  TimeLeft.Progress(info.TaskIndex, info.CurrentDuration);
  list_.Changed(index);
}

void TTaskControl::HandleTerminate(const TTerminateInfo &info) {
  // While the window closes, terminations skip the list; a negative task index marks the end of
  // the whole batch.
  if (!(host_.Exiting && host_.Exiting())) {
    if (info.TaskIndex < 0)
      batchEnded();
    else if (int index = list_.FindEngineIndex(info.TaskIndex); index >= 0)
      taskEnded(index, info);
  }
  UpdateControls();
}

void TTaskControl::batchEnded() {
  // Read before the state becomes idle: a batch that ends while paused does not fire
  // QueueFinished.
  const bool ranToTheEnd = converter_.State == csConverting;
  converter_.State = csIdle;
  Busy = false;
  converter_.ClearEngineTasks();
  resetTasks();
  if (ranToTheEnd && host_.QueueFinished)
    host_.QueueFinished();
}

void TTaskControl::taskEnded(int index, const TTerminateInfo &info) {
  TTaskItem &task = list_.Task(index);
  task.TerminateInfo = info;
  // Withdraws the task's watermark from the board shared with the engine's worker.
  converter_.Watermarks.Withdraw(task.EngineIndex);
  if (info.Finished) {
    std::string error;
    // A finished task is completed and removed only once its partial file is published; otherwise
    // it stays listed with the error.
    if (converter_.PublishOutput(task, error)) {
      CompleteTask(task);
      return;
    }
    task.ErrorText = "***Cannot do convert, error: " + error;
  } else {
    // An unfinished task's partial output is discarded and the failure explained.
    DiscardOutput(task.PartialFile);
    task.ErrorText = FailureText(task, info);
  }
  list_.Changed(index);
}

void TTaskControl::CompleteTask(TTaskItem &task) {
  task.Status = tsWaiting;
  // The converted file joins the output list with its reached duration and size.
  outputs_.add(task.OutputFile, task.CurDurationUs, task.CurSize);
  int index = list_.IndexOf(&task);
  if (index >= 0)
    list_.Delete(index);
  // Both counts change: one task fewer to convert, one more converted file.
  updateTabCaption(1);
  updateTabCaption(2);
}

std::optional<std::int64_t> TTaskControl::TaskSecondsLeft(const TTaskItem &task) const {
  if (!Converting() || task.Status != tsConverting || task.Progress.TotalDuration <= 0)
    return std::nullopt;
  // A total of 60,000,000 µs with 15,000,000 µs reached leaves 45,000,000 µs for TimeLeft to turn
  // into seconds.
  return TimeLeft.SecondsFor(task.Progress.TotalDuration - task.CurDurationUs);
}

std::optional<std::int64_t> TTaskControl::QueueSecondsLeft() const {
  if (!Converting())
    return std::nullopt;
  std::int64_t remainingUs = 0;
  for (const TTaskEntry &entry : list_.Entries()) {
    const TTaskItem &task = *entry.Task;
    // Tasks outside the engine's queue are not part of the batch.
    if (task.EngineIndex < 0)
      continue;
    // A reporting task adds what is left of it, never below zero; a queued task not yet reporting
    // adds its whole source duration.
    if (task.Status == tsConverting && task.Progress.TotalDuration > 0)
      remainingUs += std::max<std::int64_t>(task.Progress.TotalDuration - task.CurDurationUs, 0);
    else
      remainingUs += task.SrcDurationUs;
  }
  return TimeLeft.SecondsFor(remainingUs);
}

} // namespace tarvo
