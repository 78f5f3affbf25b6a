#include "engine/pipeline/FFUpright.h"

#include <cmath>

namespace tarvo {

namespace {

const int32_t *displayMatrix(const AVStream *stream) {
  size_t size = 0;
  const uint8_t *data = ff::av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
  return data && size >= 9 * sizeof(int32_t) ? reinterpret_cast<const int32_t *>(data) : nullptr;
}

// How far the picture is turned clockwise for showing, in whole degrees from 0 to 359; NAN for a
// matrix that shrinks a side to nothing.
double clockwiseDegrees(const int32_t *matrix) {
  double degrees = -std::round(ff::av_display_rotation_get(matrix));
  degrees -= 360 * std::floor(degrees / 360 + 0.9 / 360);
  return degrees;
}

bool near(double degrees, double target) {
  return std::fabs(degrees - target) < 1.0;
}

} // namespace

std::string UprightFilters(const AVStream *stream) {
  const int32_t *matrix = displayMatrix(stream);
  if (!matrix)
    return "";
  const double degrees = clockwiseDegrees(matrix);
  if (near(degrees, 90))
    return matrix[3] > 0 ? "transpose=cclock_flip" : "transpose=clock";
  if (near(degrees, 180)) {
    const std::string mirror = matrix[0] < 0 ? "hflip" : "";
    if (matrix[4] >= 0)
      return mirror;
    return mirror.empty() ? "vflip" : mirror + ",vflip";
  }
  if (near(degrees, 270))
    return matrix[3] < 0 ? "transpose=clock_flip" : "transpose=cclock";
  if (near(degrees, 0) && matrix[4] < 0)
    return "vflip";
  return "";
}

} // namespace tarvo
