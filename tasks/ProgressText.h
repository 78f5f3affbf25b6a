#pragma once
// Numbers and texts the task list shows for a task's progress.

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

} // namespace tarvo
