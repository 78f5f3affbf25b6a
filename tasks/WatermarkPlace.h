#pragma once
// Whether a task's watermark will be seen: its position is kept in pixels of the output picture
// and is not scaled, so a small output can leave it entirely outside.

#include "tasks/TaskItem.h"

#include <optional>
#include <string>

namespace tarvo {

struct TPictureSize {
  int Width = 0, Height = 0;
};

// The size of the task's output video; none for audio-only output or an unknown source size.
std::optional<TPictureSize> OutputPictureSize(const TTaskItem &task);

// The warning for a watermark that does not touch the output picture at all; empty when it will
// be seen, or when the task draws no watermark.
std::string WatermarkOutsideWarning(const TTaskItem &task);

} // namespace tarvo
