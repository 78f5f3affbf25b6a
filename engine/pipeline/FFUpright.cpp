/*
 * Works out how a video stream's pictures are stored relative to how they should be shown, and
 * undoes that turn. The display matrix side data is sorted into one of eight orientations by its
 * rotation angle and the signs of its terms. UprightFilters gives the matching FFmpeg filter chain
 * for use in a filter graph. TurnedUpright applies the same turn to a bitmap directly by copying
 * pixels. SwapsSides tells callers when width and height trade places.
 */
#include "engine/pipeline/FFUpright.h"

#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

const int32_t *displayMatrix(const AVStream *stream) {
  size_t size = 0;
  const uint8_t *data = ff::av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
  // The matrix is 3×3 int32 values. Shorter side data is ignored, and the stream is treated as
  // upright.
  return data && size >= 9 * sizeof(int32_t) ? reinterpret_cast<const int32_t *>(data) : nullptr;
}

// How far the picture is turned clockwise for showing, in whole degrees from 0 to 359; NAN for a
// matrix that shrinks a side to nothing.
double clockwiseDegrees(const int32_t *matrix) {
  // av_display_rotation_get reports anticlockwise degrees, so negating it gives clockwise degrees,
  // rounded to whole numbers.
  double degrees = -std::round(ff::av_display_rotation_get(matrix));
  // Reduces the angle to 0..359: −90 gives floor(−0.25 + 0.0025) = −1, so the result is 270.
  degrees -= 360 * std::floor(degrees / 360 + 0.9 / 360);
  return degrees;
}

bool near(double degrees, double target) {
  // A tolerance of under one degree keeps rounding residue from missing a quarter turn.
  return std::fabs(degrees - target) < 1.0;
}

TUprightTurn halfTurnOf(const int32_t *matrix) {
  // matrix[0] and matrix[4] are the diagonal scale terms. A negative value mirrors that axis, and
  // both negative together make a half turn.
  const bool acrossMirrored = matrix[0] < 0, downMirrored = matrix[4] < 0;
  if (acrossMirrored && downMirrored)
    return TUprightTurn::HalfTurn;
  if (acrossMirrored)
    return TUprightTurn::MirrorLeftRight;
  return downMirrored ? TUprightTurn::MirrorUpDown : TUprightTurn::None;
}

struct TPoint {
  int x, y;
};

// The stored pixel shown at (x, y) of the turned picture; width and height are the stored
// picture's.
TPoint storedPixel(TUprightTurn turn, int x, int y, int width, int height) {
  // For a clockwise turn of a stored 4×3 picture, the turned picture's (0, 0) reads stored (0, 2),
  // which is the bottom-left pixel.
  switch (turn) {
  case TUprightTurn::Clockwise:
    return {y, height - 1 - x};
  case TUprightTurn::HalfTurn:
    return {width - 1 - x, height - 1 - y};
  case TUprightTurn::Anticlockwise:
    return {width - 1 - y, x};
  case TUprightTurn::MirrorLeftRight:
    return {width - 1 - x, y};
  case TUprightTurn::MirrorUpDown:
    return {x, height - 1 - y};
  case TUprightTurn::Transpose:
    return {y, x};
  case TUprightTurn::AntiTranspose:
    return {width - 1 - y, height - 1 - x};
  case TUprightTurn::None:
    break;
  }
  return {x, y};
}

} // namespace

TUprightTurn UprightTurnOf(const AVStream *stream) {
  const int32_t *matrix = displayMatrix(stream);
  if (!matrix)
    return TUprightTurn::None;
  const double degrees = clockwiseDegrees(matrix);
  if (near(degrees, 90))
    return matrix[3] > 0 ? TUprightTurn::Transpose : TUprightTurn::Clockwise;
  if (near(degrees, 180))
    return halfTurnOf(matrix);
  if (near(degrees, 270))
    return matrix[3] < 0 ? TUprightTurn::AntiTranspose : TUprightTurn::Anticlockwise;
  // A zero angle with the vertical axis negated is a plain up-down flip.
  if (near(degrees, 0) && matrix[4] < 0)
    return TUprightTurn::MirrorUpDown;
  return TUprightTurn::None;
}

std::string UprightFilters(TUprightTurn turn) {
  switch (turn) {
  case TUprightTurn::Clockwise:
    return "transpose=clock";
  case TUprightTurn::HalfTurn:
    return "hflip,vflip";
  case TUprightTurn::Anticlockwise:
    return "transpose=cclock";
  case TUprightTurn::MirrorLeftRight:
    return "hflip";
  case TUprightTurn::MirrorUpDown:
    return "vflip";
  case TUprightTurn::Transpose:
    // FFmpeg's transpose filter option cclock_flip turns anticlockwise and flips vertically, which
    // matches storedPixel's {y, x} for Transpose.
    return "transpose=cclock_flip";
  case TUprightTurn::AntiTranspose:
    return "transpose=clock_flip";
  case TUprightTurn::None:
    break;
  }
  return "";
}

bool SwapsSides(TUprightTurn turn) {
  return turn == TUprightTurn::Clockwise || turn == TUprightTurn::Anticlockwise ||
         turn == TUprightTurn::Transpose || turn == TUprightTurn::AntiTranspose;
}

TBitmap TurnedUpright(const TBitmap &bitmap, TUprightTurn turn) {
  if (turn == TUprightTurn::None)
    return bitmap;
  const int width = bitmap.Width(), height = bitmap.Height();
  const size_t pixelSize = static_cast<size_t>(bitmap.BitsPixel() / 8);
  TBitmap turned;
  // Quarter turns and transposes swap the sides, so the turned bitmap gets height × width.
  turned.SetSize(SwapsSides(turn) ? height : width, SwapsSides(turn) ? width : height,
                 bitmap.BitsPixel());
  for (int y = 0; y < turned.Height(); ++y) {
    uint8_t *row = turned.Row(y);
    for (int x = 0; x < turned.Width(); ++x) {
      const TPoint from = storedPixel(turn, x, y, width, height);
      // Each pixel is copied as BitsPixel/8 bytes, so formats of any byte-aligned pixel size work
      // the same way.
      std::memcpy(row + x * pixelSize, bitmap.Row(from.y) + from.x * pixelSize, pixelSize);
    }
  }
  return turned;
}

} // namespace tarvo
