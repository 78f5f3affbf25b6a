#include "engine/binding/FFInputGuard.h"

#include <cstring>

namespace tarvo {

std::string LocalFileUrl(const std::string &fileName) {
  return "file:" + fileName;
}

void TInputGuard::Install(AVFormatContext *context, AVDictionary **openOptions) {
  {
    std::lock_guard lock(mutex_);
    refusedUrl_.clear();
  }
  context->opaque = this;
  context->io_open = &TInputGuard::OpenOnlyItself;
  ff::av_dict_set(openOptions, "protocol_whitelist", "file", 0);
}

std::string TInputGuard::RefusedUrl() const {
  std::lock_guard lock(mutex_);
  return refusedUrl_;
}

// The first open is the file itself (avformat_open_input sets url before opening it).
int TInputGuard::OpenOnlyItself(AVFormatContext *context, AVIOContext **io, const char *url,
                                int flags, AVDictionary **options) {
  if (context->url == nullptr || url == nullptr || std::strcmp(url, context->url) != 0) {
    auto *guard = static_cast<TInputGuard *>(context->opaque);
    std::lock_guard lock(guard->mutex_);
    if (guard->refusedUrl_.empty())
      guard->refusedUrl_ = url != nullptr ? url : "";
    return AVERROR(EPERM);
  }
  // The context's own whitelist was consumed when its options were applied: pass it on again.
  AVDictionary *local = nullptr;
  AVDictionary **openOptions = options != nullptr ? options : &local;
  ff::av_dict_set(openOptions, "protocol_whitelist", "file", 0);
  const int result = ff::avio_open2(io, url, flags, &context->interrupt_callback, openOptions);
  ff::av_dict_free(&local);
  return result;
}

} // namespace tarvo
