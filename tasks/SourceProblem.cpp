#include "tasks/SourceProblem.h"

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
  // A reference inside the file that was refused is worth naming; anything else means content
  // the decoder does not know.
  const std::string refused = path + ": refused to open ";
  if (decoderMessage.rfind(refused, 0) == 0)
    return decoderMessage.substr(path.size() + 2);
  return reason("NotMedia", "not a media file, or a damaged one");
}

std::string NoVideoReason() {
  return reason("NoVideo", "no video stream");
}

} // namespace tarvo
