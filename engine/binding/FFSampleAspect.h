#pragma once
// The shape of a stream's pixels.

#include "engine/binding/FFApi.h"

namespace tarvo {

// The container's shape when it tells one, else the codec's (Matroska may carry it for a codec
// that has no field for it).
inline AVRational SourceSampleAspect(const AVStream *stream) {
  return stream->sample_aspect_ratio.num > 0 ? stream->sample_aspect_ratio
                                             : stream->codecpar->sample_aspect_ratio;
}

} // namespace tarvo
