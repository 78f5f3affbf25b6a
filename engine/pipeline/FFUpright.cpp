#include "engine/pipeline/FFUpright.h"

#include <cmath>

namespace tarvo {

namespace {

const int32_t *displayMatrix(const AVStream *stream) {
  for (int i = 0; i < stream->nb_side_data; ++i) {
    const AVPacketSideData &data = stream->side_data[i];
    if (data.type == AV_PKT_DATA_DISPLAYMATRIX && data.size >= 9 * sizeof(int32_t))
      return reinterpret_cast<const int32_t *>(data.data);
  }
  return nullptr;
}

// How far the picture is turned clockwise for showing, in whole degrees from 0 to 359; NAN for a
// matrix that shrinks a side to nothing.
double clockwiseDegrees(const int32_t *matrix) {
  const double xScale = std::hypot(matrix[0], matrix[3]);
  const double yScale = std::hypot(matrix[1], matrix[4]);
  if (xScale == 0 || yScale == 0)
    return NAN;
  double degrees = std::round(std::atan2(matrix[1] / yScale, matrix[0] / xScale) * 180 / M_PI);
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
