#pragma once

#include <cstdint>
#include <string>

namespace tarvo::app {

struct FileVersion {
  uint16_t major = 0;
  uint16_t minor = 0;
  uint16_t release = 0;
  uint16_t build = 0;
  bool operator==(const FileVersion &) const = default;
};

// The ELF section in which an executable carries its four version parts, as four 16-bit values in
// the file's byte order.
inline constexpr const char *kVersionSectionName = ".tarvo_version";

// Reads the version parts stored in the file itself; four zeros for a file without them, for a
// file that is not ELF and for a damaged one.
FileVersion GetFileVersion(const std::string &path);

// Major, ".", minor and release run together, ".", build: 1.4.1.46 gives "1.41.46".
std::string VersionText(const FileVersion &version);

} // namespace tarvo::app
