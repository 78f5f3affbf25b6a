/*
 * Thin wrappers over the kernel and the bound FFmpeg calls: thread ids, error texts and encoder
 * lookup.
 */
#include "engine/binding/FFUtils.h"

#include "engine/binding/FFApi.h"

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

bool HasEncoder(const char *name) {
  // Tests the bound function pointer before calling it.
  return ff::avcodec_find_encoder_by_name && ff::avcodec_find_encoder_by_name(name);
}

} // namespace tarvo
