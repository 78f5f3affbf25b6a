#pragma once
// A phone held upright stores its pictures on their side and tells, in the stream's display
// matrix, how to turn them. As the command-line tool does, the filters that turn them upright go
// before the user's, so the output shows the picture as the source is shown and needs no rotation
// of its own.

#include "engine/binding/FFApi.h"

#include <string>

namespace tarvo {

// The filters for the stream's display matrix: a quarter or half turn, a mirror, or empty when
// the picture is shown as stored (or turned by an angle that is no multiple of a quarter turn).
std::string UprightFilters(const AVStream *stream);

} // namespace tarvo
