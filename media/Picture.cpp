/*
 * Resizes RGBA pictures by box averaging: each target pixel takes the rounded mean of the source
 * block it covers.
 */
#include "media/Picture.h"

#include <algorithm>

namespace tarvo::media {

RgbaPicture StretchPicture(const RgbaPicture &source, int w, int h) {
  if (source.empty() || w <= 0 || h <= 0)
    return {};
  RgbaPicture target(w, h);
  for (int ty = 0; ty < h; ++ty) {
    int y0 = int(std::int64_t(ty) * source.height / h);
    // The max keeps each block at least one pixel wide when enlarging: stretching 2 columns to 5
    // gives source columns 0, 0, 0, 1, 1; the 64-bit products cannot overflow.
    int y1 = std::max(y0 + 1, int(std::int64_t(ty + 1) * source.height / h));
    for (int tx = 0; tx < w; ++tx) {
      int x0 = int(std::int64_t(tx) * source.width / w);
      int x1 = std::max(x0 + 1, int(std::int64_t(tx + 1) * source.width / w));
      std::uint64_t sum[4] = {};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          for (int c = 0; c < 4; ++c)
            sum[c] += source.pixel(x, y)[c];
      std::uint64_t count = std::uint64_t(y1 - y0) * (x1 - x0);
      for (int c = 0; c < 4; ++c)
        target.pixel(tx, ty)[c] = std::uint8_t((sum[c] + count / 2) / count);
    }
  }
  return target;
}

} // namespace tarvo::media
