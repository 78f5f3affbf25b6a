#pragma once
// A regular input file read through a descriptor that is open only while the file is read. A
// queued task parks its inputs after set-up, so a long queue holds no descriptor; the next read
// or seek opens the file again where it was left.

#include "engine/binding/FFApi.h"

#include <cstdint>
#include <string>

namespace tarvo {

class FileSource {
public:
  FileSource() = default;
  FileSource(const FileSource &) = delete;
  FileSource &operator=(const FileSource &) = delete;
  ~FileSource();

  // Opens the file; 0 or a negative FFmpeg code.
  int open(const std::string &fileName);
  // The I/O context a demuxer reads through (owned here, valid until destruction).
  AVIOContext *io() const { return io_; }
  // Closes the descriptor until the next read or seek.
  void park();
  bool parked() const { return fd_ < 0; }

private:
  static int read(void *opaque, uint8_t *buffer, int size);
  static int64_t seek(void *opaque, int64_t offset, int whence);
  int reopen();

  std::string fileName_;
  int fd_ = -1;
  int64_t position_ = 0; // of the descriptor, kept while parked
  AVIOContext *io_ = nullptr;
};

} // namespace tarvo
