#pragma once
// Tells the user that the queue has finished when they are not looking at the window.

#include "Controls/DDUI/DDUIForm.h"
#include "tasks/TaskList.h"

#include <string>

namespace tarvo::app {

// The notification's text: how the batch went, from the tasks still in the list.
std::string QueueFinishedBody(const TTaskList &tasks);

// Shows a desktop notification unless the main window is active.
void NotifyQueueFinished(ddui::TDDUIForm &mainForm, const TTaskList &tasks);

} // namespace tarvo::app
