#include "engine/binding/FFUtils.h"

#include <unistd.h>

namespace tarvo {

uint64_t CurrentThreadId() {
  return static_cast<uint64_t>(gettid());
}

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff::av_strerror(code, text, sizeof(text)); // unknown codes get "Error number N occurred"
  return text;
}

AVRational SourceSampleAspect(const AVStream *stream) {
  return stream->sample_aspect_ratio.num > 0 ? stream->sample_aspect_ratio
                                             : stream->codecpar->sample_aspect_ratio;
}

bool HasEncoder(const char *name) {
  return ff::avcodec_find_encoder_by_name && ff::avcodec_find_encoder_by_name(name);
}

} // namespace tarvo
