#pragma once

#include <string>

namespace tarvo::app {

// True when the path exists; a path without an extension also matches the same path with
// ".exe", ".com", ".bat", ".cmd" or ".dll" appended.
bool FileExistsEx(const std::string &path);

// Adds write permission for the owner, then removes the file. True when it is gone.
bool ForceDeleteFile(const std::string &path);

struct RegString {
  std::string text;    // empty when the value is missing
  bool opened = false; // the store (file and section) could be opened
};

// Reads one value of the machine-wide configuration store that stands in for the registry:
// an INI file and a section in it.
RegString ReadRegString(const std::string &storeFile, const std::string &section,
                        const std::string &valueName);

// Expands $NAME, ${NAME} and %NAME% from the environment; unknown names stay as written.
std::string ExpandEnv(const std::string &text);

// Appends "/" unless the path is empty or already ends in one.
std::string AddBackslash(const std::string &path);

// The user's home folder ($HOME, else the account's), ending in "/".
std::string HomeDir();

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), ending in "/".
std::string AppDataDir();

// The name inside the folder that equals name without regard to ASCII case, preferring an exact
// match; the given name when there is none.
std::string findFileNoCase(const std::string &folder, const std::string &name);

// One heap for every thread; called first in main, before any thread starts. Each conversion
// starts threads of its own, and with a heap per thread the memory finished conversions freed
// stays spread over many heaps: the process then grows with the number of files converted.
void KeepOneHeap();

} // namespace tarvo::app
