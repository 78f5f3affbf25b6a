#pragma once
// Numbers and texts the task list shows for a task's progress and records for a finished task.

#include <cstdint>
#include <string>

namespace tarvo {

// Width in pixels of a full progress bar.
inline constexpr int kProgressBarWidth = 140;

// Output time reached over expected output time, 0 when the total is unknown, at most 1.
double ProgressFraction(std::int64_t currentUs, std::int64_t totalUs);
// trunc(f x 140) pixels.
int ProgressBarPixels(double fraction);
// f x 100 with two decimals, "50.00".
std::string ProgressPercentText(double fraction);

// "%.2d:%.2d:%.2d" with unbounded hours, or "N/A" for the engine's absent-time marker.
std::string DurationText(std::int64_t microseconds);

} // namespace tarvo
