/*
 * Works out the program's folders: the executable's own, where resources lie, where settings are
 * kept and where runtime files go. The folder strings end in "/" so callers append names directly.
 */
#include "model/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/SystemHelpers.h"

namespace fs = std::filesystem;

namespace tarvo::app {
namespace {

constexpr const char *kDataFolderName = "Tarvo Video Converter";
constexpr const char *kConfigName = "config.ini";

bool holdsResources(const std::string &folder) {
  std::error_code ec;
  return fs::is_directory(folder + "Languages", ec);
}

bool isWritableFolder(const std::string &path) {
  std::error_code ec;
  return fs::is_directory(path, ec) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

} // namespace

std::string ExePath() {
  std::error_code ec;
  // On Linux /proc/self/exe links to the running executable; on error the path is empty and ExeDir
  // falls back to the current folder.
  return fs::read_symlink("/proc/self/exe", ec).string();
}

std::string ExeDir() {
  const fs::path exe = ExePath();
  std::error_code ec;
  return AddBackslash(exe.empty() ? fs::current_path(ec).string() : exe.parent_path().string());
}

std::string ResourceDir(const std::string &exeDir) {
  if (holdsResources(exeDir))
    return exeDir;
  const std::string installed =
      AddBackslash((fs::path(exeDir) / TARVO_DATA_FROM_BIN).lexically_normal().string());
  return holdsResources(installed) ? installed : exeDir;
}

std::string ResolveDataFolder(const std::string &exeDir) {
  if (FileExistsEx(exeDir + findFileNoCase(exeDir, kConfigName)))
    return exeDir;
  const std::string folder = AppDataDir() + kDataFolderName + "/";
  std::error_code ec;
  fs::create_directories(folder, ec);
  return isWritableFolder(folder) ? folder : exeDir;
}

std::string ConfigFilePath(const std::string &dataDir) {
  return dataDir + findFileNoCase(dataDir, kConfigName);
}

std::string RuntimeDir() {
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && isWritableFolder(runtime))
    return AddBackslash(runtime);
  const std::string folder = "/tmp/tarvo-" + std::to_string(::getuid()) + "/";
  ::mkdir(folder.c_str(), 0700);
  struct stat st {};
  // A folder of that name owned by someone else must not be trusted.
  if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
    return folder;
  return AddBackslash(fs::temp_directory_path().string());
}

} // namespace tarvo::app
