#pragma once
// Small helpers shared by the engine: thread ids and FFmpeg error texts; the general formatters
// come from core.

#include "core/Format.h"

#include <cstdint>
#include <string>

namespace tarvo {

// The kernel's id of the calling thread: small, stable, and what system tools show.
uint64_t CurrentThreadId();

// FFmpeg's text for an error code ("Invalid data found when processing input").
std::string ErrorText(int code);

// Whether the bound libraries hold an encoder of this name; false while they are not bound.
bool HasEncoder(const char *name);

} // namespace tarvo
