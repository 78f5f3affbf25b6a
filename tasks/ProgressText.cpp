/*
 * Turns output time into a progress fraction, then into bar pixels and percent text for the task
 * list.
 */
#include "tasks/ProgressText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvo {

double ProgressFraction(std::int64_t currentUs, std::int64_t totalUs) {
  if (totalUs <= 0 || currentUs <= 0)
    return 0.0;
  return std::min(1.0, double(currentUs) / double(totalUs));
}

int ProgressBarPixels(double fraction) {
  // 0.5 gives trunc(70.0) = 70 pixels; the clamp keeps any other fraction within 0..140.
  return std::clamp(int(std::trunc(fraction * kProgressBarWidth)), 0, kProgressBarWidth);
}

std::string ProgressPercentText(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", fraction * 100.0);
  return text;
}

} // namespace tarvo
