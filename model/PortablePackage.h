#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tarvo::app {

// One entry of the package: a file (or a folder, its name ending in "/") and its name in the
// archive.
struct PackEntry {
  std::string Path;
  std::string Name;
};

// Everything below the application folder, folders first in each folder and names sorted, each
// stored under the folder's own name ("Converter/Languages/English.ini"). Left out: the user's
// config.ini at the top, the uninstaller's unins000.dat/.exe/.msg, files that are neither regular
// files nor folders, and the file named by skip (the archive being written, should it lie inside).
std::vector<PackEntry> PortableEntries(const std::string &appDir, const std::string &skip = {});

enum class PackResult { Done, Cancelled, Failed };

struct PackStatus {
  PackResult Result = PackResult::Failed;
  std::string Error; // the library's words for a failure
};

// Writes the entries into a standard ZIP archive (deflate) at archive. The archive is written
// beside its final name and put in place only when it is complete: after a failure or a cancel
// nothing new is left, and an archive that was there before is untouched. progress gets 0..1 and
// cancelled is asked now and then, both on the calling thread.
PackStatus WritePortablePackage(const std::vector<PackEntry> &entries, const std::string &archive,
                                const std::function<void(double)> &progress,
                                const std::function<bool()> &cancelled);

} // namespace tarvo::app
