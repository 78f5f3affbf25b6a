// The executable's own version parts, read back from the file by GetFileVersion.
#include <cstdint>

namespace {
[[gnu::used, gnu::retain, gnu::section(".tarvo_version")]] const uint16_t kVersionStamp[4] = {
    TARVO_VERSION_MAJOR, TARVO_VERSION_MINOR, TARVO_VERSION_RELEASE, TARVO_VERSION_BUILD};
} // namespace
