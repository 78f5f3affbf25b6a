/*
 * Turns one progress snapshot into a line of text. ProgressBarLine fits the name, the bar and the
 * figures into the terminal's width, while ProgressPlainLine joins the same figures with single
 * spaces. Widths are counted in UTF-8 characters, not bytes, so names are cut only on character
 * boundaries.
 */
#include "cli/ProgressLine.h"

#include "tasks/ProgressText.h"

#include <algorithm>
#include <cstdio>

namespace tarvo::cli {

double RemainingSeconds(double elapsedSeconds, double fraction) {
  if (fraction <= 0)
    return -1;
  // Assumes a steady rate: 30 s spent on a fraction of 0.25 leaves 30 × 0.75 / 0.25 = 90 s.
  return elapsedSeconds * (1 - fraction) / fraction;
}

std::string ClockText(double seconds) {
  if (seconds < 0)
    return "--:--:--";
  // Rounded to whole seconds: 3725.6 gives 3726, shown as 01:02:06.
  long long s = static_cast<long long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

namespace {

constexpr int kWidestBar = 30;
constexpr int kNarrowestBar = 10;
constexpr int kShortestName = 8;

std::string speedText(double speed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", std::max(speed, 0.0));
  return text;
}

std::string figures(const TProgressView &view, const char *separator) {
  return ProgressPercentText(view.Fraction) + "%" + separator + std::to_string(view.Fps) + " fps" +
         separator + speedText(view.Speed) + separator + "elapsed " +
         ClockText(view.ElapsedSeconds) + separator + "left " + ClockText(view.RemainingSeconds);
}

// Characters as a terminal counts them: UTF-8 continuation bytes take no column.
std::size_t columnsOf(const std::string &text) {
  return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The first count characters, never cutting a UTF-8 sequence.
std::string firstColumns(const std::string &text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    bool starts = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
    // Stops at the start of character count + 1, so the count-th character keeps its continuation
    // bytes: "héllo" with 2 gives "hé".
    if (starts && seen++ == count)
      break;
  }
  return text.substr(0, end);
}

std::string shortened(const std::string &name, std::size_t columns) {
  if (columnsOf(name) <= columns)
    return name;
  // The dots count toward the limit: a 20-character name in 8 columns becomes its first 5
  // characters and "...".
  return firstColumns(name, columns > 3 ? columns - 3 : 0) + "...";
}

std::string bar(double fraction, int width) {
  int filled = std::clamp(int(fraction * width), 0, width);
  return "[" + std::string(std::size_t(filled), '#') +
         std::string(std::size_t(width - filled), '.') + "]";
}

} // namespace

std::string ProgressBarLine(const TProgressView &view, int columns) {
  const std::string tail = "  " + figures(view, "  ");
  if (columns <= 0)
    return view.Name + " " + bar(view.Fraction, kWidestBar) + tail;
  // Room left for "name [bar]" on a line one column short of the terminal's width.
  int room = columns - 1 - int(tail.size());
  int barWidth = std::clamp(room - kShortestName - 3, kNarrowestBar, kWidestBar);
  int nameRoom = std::max(room - barWidth - 3, kShortestName);
  // A terminal too narrow even for that loses the end of the figures.
  return firstColumns(shortened(view.Name, std::size_t(nameRoom)) + " " +
                          bar(view.Fraction, barWidth) + tail,
                      std::size_t(columns - 1));
}

std::string ProgressPlainLine(const TProgressView &view) {
  return view.Name + ": " + figures(view, " ");
}

} // namespace tarvo::cli
