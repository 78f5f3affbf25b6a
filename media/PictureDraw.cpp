/*
 * Blends straight-alpha RGBA pictures onto B, G, R frames, clipped to the frame; a picture wholly
 * outside leaves bottom <= top or right <= left, so nothing is touched.
 */
#include "media/PictureDraw.h"

#include <algorithm>

namespace tarvo::media {
namespace {

std::uint8_t mix(std::uint8_t over, std::uint8_t under, unsigned alpha) {
  // Rounded weighted mean; alpha 255 returns over exactly, since (over * 255 + 127) / 255 == over.
  return std::uint8_t((over * alpha + under * (255 - alpha) + 127) / 255);
}

} // namespace

void DrawPicture(const BgrView &frame, const RgbaPicture &picture, int x, int y) {
  if (picture.empty() || frame.topRow == nullptr)
    return;
  // Clip in 64 bits so that far-away positions cannot overflow.
  long left = std::max<long>(0, x), top = std::max<long>(0, y);
  long right = std::min<long>(frame.width, long(x) + picture.width);
  long bottom = std::min<long>(frame.height, long(y) + picture.height);
  for (long fy = top; fy < bottom; ++fy) {
    for (long fx = left; fx < right; ++fx) {
      const std::uint8_t *src = picture.pixel(int(fx - x), int(fy - y));
      unsigned alpha = src[3];
      // Fully transparent pixels leave the frame untouched and skip the arithmetic.
      if (alpha == 0)
        continue;
      std::uint8_t *dst = frame.pixel(int(fx), int(fy));
      // The source is R, G, B and the destination B, G, R, so the red and blue indices swap.
      dst[0] = mix(src[2], dst[0], alpha);
      dst[1] = mix(src[1], dst[1], alpha);
      dst[2] = mix(src[0], dst[2], alpha);
    }
  }
}

} // namespace tarvo::media
