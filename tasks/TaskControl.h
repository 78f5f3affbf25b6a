#pragma once
// The control logic of the task page without its window: starting a batch, the engine's progress
// and termination reports, completion, stop and removal. A page (or the command line) supplies
// the few things that need a user: messages, a question, and a redraw of its controls.

#include "app/Config.h"
#include "app/OutputList.h"
#include "tasks/Converter.h"
#include "tasks/FailureQueue.h"
#include "tasks/TaskList.h"

#include <functional>

namespace tarvo {

struct TTaskControlHost {
  // An error message box (OK, error icon).
  std::function<void(const std::string &text)> ShowError;
  // The removal question (Yes and No, warning icon); true for Yes.
  std::function<bool(const std::string &text)> ConfirmRemove;
  // After every state change and termination.
  std::function<void()> UpdateControls;
  // The counts of the Converting (1) and File (2) tabs changed.
  std::function<void(int tab)> UpdateTabCaption;
  // Set while the main window closes: terminations then only update the controls.
  std::function<bool()> Exiting;
};

class TTaskControl {
public:
  // settings: the application's OverWrite and OutPath, read at every start. outputs: the
  // converted-file list that completed tasks are added to.
  TTaskControl(TTaskList &list, TConverter &converter, const app::Settings &settings,
               app::OutputList &outputs, TTaskControlHost host = {});

  bool Busy = false;
  // Names waiting to be reported to the user (files that could not be added).
  TFailureQueue FailedFile;

  void StartConversion();
  void TogglePause();
  void StopConversion();
  // Asks first; false when the entry stays (declined, converting, or refused by the engine).
  bool RemoveEntry(int index);

  void HandleProgress(const TProgressInfo &info);
  void HandleTerminate(const TTerminateInfo &info);
  void CompleteTask(TTaskItem &task);

private:
  void batchEnded();
  void taskEnded(int index, const TTerminateInfo &info);
  void resetTasks();
  void updateControls();

  TTaskList &list_;
  TConverter &converter_;
  const app::Settings &settings_;
  app::OutputList &outputs_;
  TTaskControlHost host_;
};

} // namespace tarvo
