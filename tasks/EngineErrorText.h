#pragma once
// An engine message about a task, reworded for the user: the file names the user knows, no
// library function names and no pointers to a log the user never sees.

#include "tasks/TaskItem.h"

#include <string>

namespace tarvo {

std::string InOutputTerms(const TTaskItem &task, std::string text);

// Why a task that ran did not convert: a source that could not be opened, an output that could
// not be set up, or what failed while it converted.
std::string FailureText(const TTaskItem &task, const TTerminateInfo &info);

} // namespace tarvo
