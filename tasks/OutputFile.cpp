/*
 * Supplies the pieces of partial writing: name-length limits from pathconf, a hidden partial name
 * beside the output, a device-and-inode set of source files, and a final move that either replaces
 * or refuses an existing name. A conversion writes to PartialOutputName, then either ClaimOutput
 * moves the file into place or DiscardOutput removes it.
 */
#include "tasks/OutputFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {

namespace fs = std::filesystem;

std::size_t MaxNameBytes(const std::string &folder) {
  // An empty folder is queried as ".", and a result of 0 or -1 (no limit or an error) gives 255.
  long max = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? std::size_t(max) : 255;
}

// Example: a 300-byte name with 10 suffix bytes and a limit of 255 keeps 245 bytes. It then backs
// up over 10xxxxxx continuation bytes, so the result can be shorter. When the suffix alone fills
// the limit, the name becomes empty.
std::string FitName(const std::string &name, std::size_t suffixBytes, std::size_t maxBytes) {
  if (name.size() + suffixBytes <= maxBytes)
    return name;
  std::size_t keep = maxBytes > suffixBytes ? maxBytes - suffixBytes : 0;
  // never cut inside a UTF-8 sequence: back up to the first byte of a character
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  return name.substr(0, keep);
}

namespace {

// Hex process id, a counter that grows with each call, and four hex digits of a salt drawn once
// per process. Together they fit well inside 40 bytes.
std::string uniqueId() {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  char id[40];
  std::snprintf(id, sizeof id, "%x-%x-%04x", unsigned(::getpid()), counter++, salt & 0xFFFF);
  return id;
}

} // namespace

std::string PartialOutputName(const std::string &outputFile) {
  fs::path path(outputFile);
  std::string folder = path.parent_path().string();
  std::string suffix = ".part-" + uniqueId() + path.extension().string();
  // The 1 is the leading dot that hides the file. "/out/movie.mp4" gives
  // "/out/.movie.part-ID.mp4".
  std::string stem = FitName(path.stem().string(), 1 + suffix.size(), MaxNameBytes(folder));
  return (path.parent_path() / ("." + stem + suffix)).string();
}

void TSourceGuard::Add(const std::string &sourceFile) {
  struct stat info {};
  // A source that cannot be stat'ed, such as a missing file, is not recorded and so guards
  // nothing.
  if (::stat(sourceFile.c_str(), &info) == 0)
    files_.insert({info.st_dev, info.st_ino});
}

bool TSourceGuard::Reaches(const std::string &outputFile) const {
  struct stat info {};
  // stat follows links, so a link to a source matches. An output that does not exist yet never
  // reaches a source.
  return ::stat(outputFile.c_str(), &info) == 0 && files_.count({info.st_dev, info.st_ino}) > 0;
}

bool ReachesSource(const std::string &outputFile, const std::string &sourceFile) {
  TSourceGuard guard;
  guard.Add(sourceFile);
  return guard.Reaches(outputFile);
}

namespace {

// A move that never replaces: the kernel's no-replace rename, else a hard link (which fails on
// an existing name) followed by removing the old name.
int moveWithoutReplacing(const std::string &from, const std::string &to) {
  // EINVAL and ENOSYS mean the no-replace rename is unavailable there, so the fallbacks are tried.
  // Any other error, EEXIST included, goes straight to the caller.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS)
    return errno;
  // link fails with EEXIST on an existing name, and that reaches ClaimOutput as Taken.
  if (::link(from.c_str(), to.c_str()) == 0)
    return ::unlink(from.c_str()), 0;
  if (errno != EPERM && errno != EOPNOTSUPP)
    return errno;
  // a file system without links either: the best left is a test just before the move
  struct stat info {};
  // lstat, so even a dangling link at the target counts as taken.
  if (::lstat(to.c_str(), &info) == 0)
    return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

TClaim ClaimOutput(const std::string &partialFile, const std::string &outputFile, bool replace,
                   std::string &error) {
  int code = 0;
  // With replace, a plain rename overwrites any existing output in one step.
  if (replace)
    code = ::rename(partialFile.c_str(), outputFile.c_str()) == 0 ? 0 : errno;
  else
    code = moveWithoutReplacing(partialFile, outputFile);
  if (code == 0)
    return TClaim::Claimed;
  // Taken and Failed both leave the partial file where it is, since no move happened.
  if (code == EEXIST)
    return TClaim::Taken;
  error = "Cannot move the converted file into place: " + outputFile + ": " + std::strerror(code);
  return TClaim::Failed;
}

void DiscardOutput(const std::string &partialFile) {
  std::error_code ec;
  // The error code is ignored: a partial file that is already gone is not an error.
  fs::remove(partialFile, ec);
}

} // namespace tarvo
