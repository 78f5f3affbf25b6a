#include "tasks/SourceProblem.h"

#include "engine/binding/FFApi.h"
#include "engine/binding/FFUtils.h"
#include "i18n/Language.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {
namespace {

std::string reason(const char *key, const char *english) {
  return i18n::Translate("Message", key, english);
}

std::string unreadable(int code) {
  return reason("Unreadable", "cannot be read: ") + std::strerror(code);
}

std::string kindProblem(mode_t mode) {
  if (S_ISDIR(mode))
    return reason("IsFolder", "a folder, not a file");
  if (S_ISFIFO(mode))
    return reason("IsFifo", "a FIFO, not a file");
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return reason("IsDevice", "a device, not a file");
  if (!S_ISREG(mode))
    return reason("NotRegular", "not a regular file");
  return {};
}

// Opening alone succeeds on files whose content cannot be read (an I/O error, a special file).
std::string readProblem(const std::string &path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return unreadable(errno);
  char byte = 0;
  const bool failed = ::read(fd, &byte, 1) < 0;
  const int code = errno;
  ::close(fd);
  return failed ? unreadable(code) : std::string();
}

} // namespace

std::string SourceProblem(const std::string &path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0)
    return errno == ENOENT ? reason("FileNotFound", "file not found") : unreadable(errno);
  if (std::string kind = kindProblem(status.st_mode); !kind.empty())
    return kind;
  return readProblem(path);
}

std::string OpenFailureReason(const std::string &path, const std::string &decoderMessage) {
  if (std::string problem = SourceProblem(path); !problem.empty())
    return problem;
  const std::string prefix = path + ": ";
  const std::string own =
      decoderMessage.rfind(prefix, 0) == 0 ? decoderMessage.substr(prefix.size()) : std::string();
  // A refused reference inside the file is worth naming; anything else means unknown content.
  if (own.empty() || own == ErrorText(AVERROR_INVALIDDATA) ||
      own == "could not find codec parameters")
    return reason("NotMedia", "not a media file, or a damaged one");
  return own;
}

std::string NoVideoReason() {
  return reason("NoVideo", "no video stream");
}

} // namespace tarvo
