/*
 * Builds strings from printf-style formats by measuring the output before writing it; file sizes
 * use the largest binary unit the value strictly exceeds.
 */
#include "core/Format.h"

#include <cstdio>
#include <vector>

namespace tarvo {

std::string FormatV(const char *format, va_list args) {
  va_list measure;
  // The measuring pass consumes its list, so it works on a copy and leaves args for the writing
  // pass.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0)
    return {};
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string Format(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  return text;
}

std::string FormatFileSize(int64_t bytes) {
  constexpr double KB = 1024.0, MB = 1048576.0, GB = 1073741824.0;
  const double value = static_cast<double>(bytes);
  // Thresholds are strict: 1024 gives "1024 Byte", while 1536 gives "1.50 KB".
  if (value > GB)
    return Format("%.2f GB", value / GB);
  if (value > MB)
    return Format("%.2f MB", value / MB);
  if (value > KB)
    return Format("%.2f KB", value / KB);
  return Format("%lld Byte", static_cast<long long>(bytes));
}

} // namespace tarvo
