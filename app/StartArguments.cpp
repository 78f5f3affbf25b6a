/*
 * Turns the start arguments into absolute paths. ParseStartArguments splits argv at the first
 * "--add" and passes each later argument through AbsolutePath against currentDir, which
 * CurrentFolder can supply.
 */
#include "app/StartArguments.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tarvo::app {

std::string AbsolutePath(const std::string &path, const std::string &folder) {
  // For example, "a/./b" in "/home/u" is joined to "/home/u/a/./b" and gives "/home/u/a/b". Empty
  // parts are dropped, so "//" collapses too.
  const std::string joined = !path.empty() && path[0] == '/' ? path : folder + "/" + path;
  std::string result;
  std::size_t start = 0;
  // The loop runs while start <= size, so the part after the last slash is also handled.
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos)
      end = joined.size();
    const std::string part = joined.substr(start, end - start);
    if (!part.empty() && part != ".")
      result += "/" + part;
    start = end + 1;
  }
  // When no part remains, as for "/" or "/./", the result is the root.
  return result.empty() ? "/" : result;
}

std::string CurrentFolder() {
  std::string folder(4096, '\0');
  // getcwd fails with ERANGE when the buffer is too small, so the buffer doubles from 4096 to 8192
  // and so on. Any other error gives "".
  while (::getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE)
      return {};
    folder.resize(folder.size() * 2);
  }
  // Cuts the string at getcwd's terminating NUL.
  folder.resize(std::strlen(folder.c_str()));
  return folder;
}

TStartArguments ParseStartArguments(int argc, char **argv, const std::string &currentDir) {
  TStartArguments result;
  int i = 1;
  // ToolkitArgc becomes the index of the first "--add", or argc without one. {"tarvo", "-x",
  // "--add", "a"} gives 2, with "a" as the only file.
  while (i < argc && std::strcmp(argv[i], "--add") != 0)
    ++i;
  result.ToolkitArgc = i;
  if (i < argc) {
    result.Add = true;
    for (++i; i < argc; ++i)
      result.Files.push_back(AbsolutePath(argv[i], currentDir));
  }
  return result;
}

} // namespace tarvo::app
