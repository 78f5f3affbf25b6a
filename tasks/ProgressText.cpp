#include "tasks/ProgressText.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>

namespace tarvo {

double ProgressFraction(std::int64_t currentUs, std::int64_t totalUs) {
  if (totalUs <= 0 || currentUs <= 0)
    return 0.0;
  return std::min(1.0, double(currentUs) / double(totalUs));
}

int ProgressBarPixels(double fraction) {
  return std::clamp(int(std::trunc(fraction * kProgressBarWidth)), 0, kProgressBarWidth);
}

std::string ProgressPercentText(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", fraction * 100.0);
  return text;
}

std::string DurationText(std::int64_t microseconds) {
  if (microseconds == INT64_MIN)
    return "N/A";
  std::int64_t s = microseconds / 1000000;
  char text[64];
  std::snprintf(text, sizeof text, "%.2" PRId64 ":%.2" PRId64 ":%.2" PRId64, s / 3600,
                (s / 60) % 60, s % 60);
  return text;
}

} // namespace tarvo
