#pragma once
// Small helpers shared by the engine: printf-style formatting, thread ids, FFmpeg error texts,
// byte counts for display.

#include <cstdarg>
#include <cstdint>
#include <string>

namespace tarvo {

std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char *format, va_list args);

// The kernel's id of the calling thread: small, stable, and what system tools show.
uint64_t CurrentThreadId();

// FFmpeg's text for an error code ("Invalid data found when processing input").
std::string ErrorText(int code);

// "%d Byte" up to 1024 bytes, then "%.2f KB", "%.2f MB", "%.2f GB" (binary units).
std::string FormatFileSize(int64_t bytes);

} // namespace tarvo
