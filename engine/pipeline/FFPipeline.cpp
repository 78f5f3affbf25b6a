#include "engine/pipeline/FFPipeline.h"

#include "engine/binding/FFLog.h"

namespace tarvo {

void pipeLog(TLogLevel level, const std::string &who, const std::string &text) {
  const NamedLogSource source(who);
  TFFLogger::Logger().Log(&source, level, text);
}

int IoWatch::interrupt(void *opaque) {
  auto *watch = static_cast<IoWatch *>(opaque);
  if (watch->honourStop && watch->stopRequest && *watch->stopRequest) {
    pipeLog(llInfo, watch->owner, "reading/writing broken");
    return 1;
  }
  const int64_t start = watch->startUs;
  if (start == kIdle || watch->timeoutMs <= 0)
    return 0;
  if (start == 0) {
    pipeLog(llInfo, watch->owner, std::string("connecting/") + watch->direction + " canceled");
    return 1;
  }
  if (ff::av_gettime_relative() - start > static_cast<int64_t>(watch->timeoutMs) * 1000) {
    pipeLog(llInfo, watch->owner, std::string("connecting/") + watch->direction + " timeout");
    return 1;
  }
  return 0;
}

} // namespace tarvo
