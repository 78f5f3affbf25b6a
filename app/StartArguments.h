#pragma once
// The arguments of the tarvo executable after the information options: the toolkit's own options
// and a list file, or those and then "--add" with the videos to add.

#include <string>
#include <vector>

namespace tarvo::app {

struct TStartArguments {
  // argv[0 .. ToolkitArgc) is left to the toolkit; the rest is ours.
  int ToolkitArgc = 1;
  // --add was given: the files after it, taken as they are, made absolute.
  bool Add = false;
  std::vector<std::string> Files;
};

// Every argument after "--add" is a file, even one that starts with "-". Relative names are
// taken from currentDir.
TStartArguments ParseStartArguments(int argc, char **argv, const std::string &currentDir);

// path made absolute against folder; "." components are left out, nothing else changes (a ".."
// after a symbolic link is the kernel's to resolve).
std::string AbsolutePath(const std::string &path, const std::string &folder);

// The process's current folder, or "" when it cannot be read.
std::string CurrentFolder();

} // namespace tarvo::app
