#pragma once
// An engine message about a task, reworded for the user: the file names the user knows, no
// library function names and no pointers to a log the user never sees.

#include "tasks/TaskItem.h"

#include <string>

namespace tarvo {

std::string InOutputTerms(const TTaskItem &task, std::string text);

} // namespace tarvo
