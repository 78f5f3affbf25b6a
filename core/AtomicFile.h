#pragma once

#include <string>
#include <string_view>

namespace tarvo::app {

// Writes the bytes to a temporary file beside the target, flushes it to disk and renames it over
// the target, so that a write cut short leaves the previous file as it was. False on any failure
// (the target is then untouched).
bool writeFileAtomically(const std::string &path, std::string_view bytes);

} // namespace tarvo::app
