#pragma once
// Text formatting shared by every layer: printf-style formatting and sizes for display.

#include <cstdarg>
#include <cstdint>
#include <string>

namespace tarvo {

std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char *format, va_list args);

// "%d Byte" up to 1024 bytes, then "%.2f KB", "%.2f MB", "%.2f GB" (binary units).
std::string FormatFileSize(int64_t bytes);

} // namespace tarvo
