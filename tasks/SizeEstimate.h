#pragma once
// How large a task's output will be, from the bit rates its profile chooses (or the source's,
// where the profile keeps them) over the source's duration.

#include "tasks/TaskItem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo {

// Bytes; none when no bit rate is known (an audio-only output counts only its audio).
std::optional<std::int64_t> EstimatedOutputSize(const TTaskItem &task);
// The estimate as the list shows it: a file size, or "??" when there is none.
std::string EstimatedOutputSizeText(const TTaskItem &task);

} // namespace tarvo
