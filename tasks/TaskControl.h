#pragma once
// The control logic of the task page without its window: starting a batch, the engine's progress
// and termination reports, completion, stop and removal. A page (or the command line) supplies
// the few things that need a user: messages, a question, and a redraw of its controls.

#include "model/Config.h"
#include "model/OutputList.h"
#include "tasks/Converter.h"
#include "tasks/FailureQueue.h"
#include "tasks/LoadThread.h"
#include "tasks/SizeConfig.h"
#include "tasks/TaskList.h"
#include "tasks/TimeLeft.h"

#include <functional>

namespace tarvo {

struct TTaskControlHost {
  // An error message box (OK, error icon).
  std::function<void(const std::string &text)> ShowError;
  // An information box (OK, information icon).
  std::function<void(const std::string &text)> ShowInformation;
  // The removal question (Yes and No, warning icon); true for Yes.
  std::function<bool(const std::string &text)> ConfirmRemove;
  // After every state change and termination: the page shows TaskBarState of the state.
  std::function<void()> UpdateControls;
  // The counts of the Converting (1) and File (2) tabs changed.
  std::function<void(int tab)> UpdateTabCaption;
  // Set while the main window closes: terminations then only update the controls.
  std::function<bool()> Exiting;
  // Import worker: a file could not be added / no picture could be taken from it. The name is
  // the oldest of FailedFile; the page posts a notice to the main window here.
  std::function<void()> PostAddFailed;
  std::function<void()> PostThumbFailed;
  // Import worker: file number index (0-based) of the batch is about to be read.
  std::function<void(int index)> ImportStep;
  // Main thread: the import of a batch ended.
  std::function<void()> ImportEnded;
  // The last task of a batch has ended without the user stopping it.
  std::function<void()> QueueFinished;
};

class TTaskControl {
public:
  // settings: the application's OverWrite and OutPath, read at every start. outputs: the
  // converted-file list that completed tasks are added to.
  TTaskControl(TTaskList &list, TConverter &converter, const app::Settings &settings,
               app::OutputList &outputs, TTaskControlHost host = {});
  ~TTaskControl();
  TTaskControl(const TTaskControl &) = delete;
  TTaskControl &operator=(const TTaskControl &) = delete;

  // What the page supplies; changed only while no import runs.
  TTaskControlHost &Host() { return host_; }

  bool Busy = false;
  // Names waiting to be reported to the user (files that could not be added).
  TFailureQueue FailedFile;
  // Files that join the list later, when a batch is fed in parts: no output is written over
  // them either.
  std::vector<std::string> LaterSources;
  // The time left of the running batch; a test may give it a clock of its own.
  TTimeLeft TimeLeft;
  // The frame-size table; each start takes a task's output size from it.
  tasks::SizeConfig FrameSizes = tasks::SizeConfig::builtIn();

  // Imports files as tasks for a device class on a worker; refused while Busy or converting.
  bool BeginImport(const std::vector<std::string> &files, std::uint8_t device);
  void CancelImport();
  // Worker thread: one file of a batch; a readable one is posted to the list.
  void AddFile(const std::string &path, std::uint8_t device);

  // Sets up the waiting tasks and starts the batch; does nothing while files are imported.
  void StartConversion();
  void TogglePause();
  void StopConversion();
  // The action button: pause, resume, start, or ask for files after a stop with an empty list.
  void Action();
  // A batch is converting or paused: closing the window must ask first.
  bool Converting() const;
  // Redraws the page's controls for the converter's state; an idle converter also runs SetIdle.
  void UpdateControls();
  // Back to idle: the converter's state, Busy (unless files are being imported), the tab count.
  void SetIdle();

  // Whole seconds the converting task still needs, and the batch's tasks altogether; none while
  // nothing converts or the speed is not known yet.
  std::optional<std::int64_t> TaskSecondsLeft(const TTaskItem &task) const;
  std::optional<std::int64_t> QueueSecondsLeft() const;
  // Asks first; false when the entry stays (declined, converting, or refused by the engine).
  bool RemoveEntry(int index);

  void HandleProgress(const TProgressInfo &info);
  void HandleTerminate(const TTerminateInfo &info);
  void CompleteTask(TTaskItem &task);

private:
  void endImport();
  void batchEnded();
  void taskEnded(int index, const TTerminateInfo &info);
  void resetTasks();
  bool importing() const;
  void updateTabCaption(int tab);

  TTaskList &list_;
  TConverter &converter_;
  const app::Settings &settings_;
  app::OutputList &outputs_;
  TTaskControlHost host_;
  std::unique_ptr<TLoadThread> loader_;
  // The import worker's while a batch runs: the source keys of the list when the batch began and
  // of the tasks it added, so that duplicates are skipped without asking the main thread.
  std::set<std::string> listedSources_;
};

} // namespace tarvo
