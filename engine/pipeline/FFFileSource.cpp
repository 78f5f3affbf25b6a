/*
 * Feeds libavformat from a file descriptor that can be closed and reopened. read() and seek() are
 * the IO context's callbacks, and position_ keeps the offset across park(), so reopen() resumes
 * where reading stopped.
 */
#include "engine/pipeline/FFFileSource.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo {

namespace {

constexpr int kBufferSize = 64 * 1024;

} // namespace

FileSource::~FileSource() {
  park();
  if (io_) {
    // The buffer is freed through the IO context, which may have replaced the buffer it was given.
    ff::av_freep(&io_->buffer);
    ff::avio_context_free(&io_);
  }
}

int FileSource::open(const std::string &fileName) {
  fileName_ = fileName;
  if (const int ret = reopen(); ret < 0)
    return ret;
  auto *buffer = static_cast<unsigned char *>(ff::av_malloc(kBufferSize));
  // Read-only: there is no write callback and the write flag is 0.
  io_ = buffer ? ff::avio_alloc_context(buffer, kBufferSize, 0, this, &FileSource::read, nullptr,
                                        &FileSource::seek)
               : nullptr;
  if (!io_) {
    ff::av_freep(&buffer);
    return AVERROR(ENOMEM);
  }
  return 0;
}

void FileSource::park() {
  if (fd_ < 0)
    return;
  ::close(fd_);
  fd_ = -1;
}

int FileSource::reopen() {
  if (fd_ >= 0)
    return 0;
  const int fd = ::open(fileName_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return AVERROR(errno);
  // A reopened descriptor is put back at the saved offset.
  if (::lseek(fd, position_, SEEK_SET) < 0) {
    const int error = errno;
    ::close(fd);
    return AVERROR(error);
  }
  fd_ = fd;
  return 0;
}

int FileSource::read(void *opaque, uint8_t *buffer, int size) {
  auto &self = *static_cast<FileSource *>(opaque);
  if (const int ret = self.reopen(); ret < 0)
    return ret;
  ssize_t count;
  // The read is retried when a signal interrupts it; 0 bytes means the end.
  do
    count = ::read(self.fd_, buffer, static_cast<size_t>(size));
  while (count < 0 && errno == EINTR);
  if (count < 0)
    return AVERROR(errno);
  if (count == 0)
    return AVERROR_EOF;
  self.position_ += count;
  return static_cast<int>(count);
}

int64_t FileSource::seek(void *opaque, int64_t offset, int whence) {
  auto &self = *static_cast<FileSource *>(opaque);
  if (whence & AVSEEK_SIZE) {
    // asked of queued tasks too (the file's size): answered without opening the file again
    struct stat info {};
    const int ret =
        self.fd_ >= 0 ? ::fstat(self.fd_, &info) : ::stat(self.fileName_.c_str(), &info);
    return ret == 0 ? info.st_size : AVERROR(errno);
  }
  if (const int ret = self.reopen(); ret < 0)
    return ret;
  // AVSEEK_FORCE is masked off so lseek gets a plain SEEK_SET, SEEK_CUR or SEEK_END. SEEK_CUR
  // still holds after a reopen, because reopen() puts the descriptor at position_.
  const off_t position = ::lseek(self.fd_, offset, whence & ~AVSEEK_FORCE);
  if (position < 0)
    return AVERROR(errno);
  self.position_ = position;
  return position;
}

} // namespace tarvo
