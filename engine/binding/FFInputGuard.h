#pragma once
// Opening an input never reaches beyond the named file.
//
// Only the local "file" protocol is allowed, and every further open a demuxer attempts (a
// playlist's segments, a reference to another file, a network address) is refused: a crafted
// file cannot read /etc/passwd or contact a server on the user's behalf.

#include "engine/binding/FFApi.h"

#include <mutex>
#include <string>

namespace tarvo {

// The name handed to FFmpeg for a local file: a ":" in a file name never selects a protocol.
std::string LocalFileUrl(const std::string &fileName);

class TInputGuard {
public:
  // Prepares a context from avformat_alloc_context before avformat_open_input (it takes the
  // context's opaque field) and adds the protocol restriction to the open options.
  void Install(AVFormatContext *context, AVDictionary **openOptions);
  // The first address refused since Install, "" when none.
  std::string RefusedUrl() const;

private:
  static int OpenOnlyItself(AVFormatContext *context, AVIOContext **io, const char *url, int flags,
                            AVDictionary **options);

  mutable std::mutex mutex_;
  std::string refusedUrl_;
};

} // namespace tarvo
