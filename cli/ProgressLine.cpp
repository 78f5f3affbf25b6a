#include "cli/ProgressLine.h"

#include "tasks/ProgressText.h"

#include <algorithm>
#include <cstdio>

namespace tarvo::cli {

double RemainingSeconds(double elapsedSeconds, double fraction) {
  if (fraction <= 0)
    return -1;
  return elapsedSeconds * (1 - fraction) / fraction;
}

std::string ClockText(double seconds) {
  if (seconds < 0)
    return "--:--:--";
  long long s = static_cast<long long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

namespace {

std::string figures(const TProgressView &view, const char *separator) {
  return ProgressPercentText(view.Fraction) + "%" + separator + std::to_string(view.Fps) + " fps" +
         separator + "elapsed " + ClockText(view.ElapsedSeconds) + separator + "remaining " +
         ClockText(view.RemainingSeconds);
}

} // namespace

std::string ProgressBarLine(const TProgressView &view, int barWidth) {
  int filled = std::clamp(int(view.Fraction * barWidth), 0, barWidth);
  return view.Name + " [" + std::string(std::size_t(filled), '#') +
         std::string(std::size_t(barWidth - filled), '.') + "]  " + figures(view, "  ");
}

std::string ProgressPlainLine(const TProgressView &view) {
  return view.Name + ": " + figures(view, " ");
}

} // namespace tarvo::cli
