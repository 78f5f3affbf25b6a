/*
 * Caches a PNG as a device-sized ARGB surface and, for each row, the column span holding visible
 * pixels and its longest opaque run, all worked out once in the constructor by SpanOf. DrawAt then
 * copies the opaque run straight and blends only the rest, within the surface's clip.
 */
#include "DDUIRowPicture.h"

#include <algorithm>

namespace tarvo::ddui {

TDduiRowPicture::TDduiRowPicture(const TPngImage &png, int width, int height) {
  // An empty picture or a non-positive size leaves the object empty.
  if (png.Empty() || width <= 0 || height <= 0)
    return;
  pixels_.SetSize(width, height);
  spans_.resize(std::size_t(height));
  for (int y = 0; y < height; ++y) {
    std::uint32_t *row = pixels_.Row(y);
    const int sy = NearestIndex(y, png.Height(), height);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t *p = png.Pixel(NearestIndex(x, png.Width(), width), sy);
      // The pixel's four bytes, with alpha in p[3], are packed into one ARGB word.
      row[x] = (unsigned(p[3]) << 24) | (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    }
    spans_[std::size_t(y)] = SpanOf(row, width);
  }
}

TDduiRowPicture::TSpan TDduiRowPicture::SpanOf(const std::uint32_t *row, int width) {
  TSpan span;
  auto seen = [](std::uint32_t p) { return (p >> 24) != 0; };
  auto opaque = [](std::uint32_t p) { return (p >> 24) == 255; };
  span.first = int(std::find_if(row, row + width, seen) - row);
  // last is one past the rightmost visible pixel. A wholly transparent row gets first = width and
  // last = 0, so nothing of it is drawn.
  span.last = width - int(std::find_if(std::make_reverse_iterator(row + width),
                                       std::make_reverse_iterator(row), seen) -
                          std::make_reverse_iterator(row + width));
  // Starting with an empty opaque run at first means that a row without opaque pixels is blended
  // whole.
  span.opaqueFirst = span.opaqueLast = span.first;
  // Example: alphas 0, 128, 255, 255, 128, 0 give first 1, last 5 and the opaque run [2, 4).
  for (int x = span.first; x < span.last;) {
    const int start = int(std::find_if(row + x, row + span.last, opaque) - row);
    const int end = int(std::find_if_not(row + start, row + span.last, opaque) - row);
    if (end - start > span.opaqueLast - span.opaqueFirst)
      span.opaqueFirst = start, span.opaqueLast = end;
    // Moves past the run, or by at least one column when none was found, so the loop always ends.
    x = std::max(end, start + 1);
  }
  return span;
}

void TDduiRowPicture::DrawAt(TDduiSurface &surface, int x, int y) const {
  const TRect clip = TRect{x, y, x + Width(), y + Height()}.intersected(surface.ClippedRect());
  for (int ty = clip.top; ty < clip.bottom; ++ty) {
    // ty stays inside the picture because the clip lies within it, so ty - y indexes a valid row.
    const TSpan &span = spans_[std::size_t(ty - y)];
    const std::uint32_t *src = pixels_.Row(ty - y);
    std::uint32_t *dst = surface.Row(ty);
    auto lay = [&](int from, int to) { // picture columns, kept inside the clip
      for (int sx = std::max(from, clip.left - x); sx < std::min(to, clip.right - x); ++sx)
        dst[x + sx] = ComposeArgb(src[sx], dst[x + sx]);
    };
    lay(span.first, span.opaqueFirst);
    const int from = std::max(span.opaqueFirst, clip.left - x);
    const int to = std::min(span.opaqueLast, clip.right - x);
    if (from < to)
      std::copy(src + from, src + to, dst + x + from);
    lay(span.opaqueLast, span.last);
  }
}

} // namespace tarvo::ddui
