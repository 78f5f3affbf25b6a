/*
 * Scans and copies ARGB pixels in blocks of 16. CopyRow copies a fully opaque row as it is; in
 * other rows it copies opaque blocks as they are and premultiplies each pixel of the rest.
 * MoveRowsWithin shifts rows inside a rectangle in place.
 */
#include "PixelRows.h"

#include <QRgb>

#include <cstdlib>
#include <cstring>

namespace tarvo::platform {

namespace {

constexpr int kBlock = 16; // pixels checked at once for opacity; a fixed count vectorises

bool BlockOpaque(const std::uint32_t *pixels) {
  std::uint32_t all = 0xFFFFFFFF;
  for (int i = 0; i < kBlock; ++i)
    all &= pixels[i];
  // The AND of all alphas is 0xFF only when every pixel in the block has alpha 0xFF. Exactly 16
  // pixels are read, so callers only pass full blocks.
  return (all >> 24) == 0xFF;
}

void CopyRow(const std::uint32_t *source, std::uint32_t *target, int width) {
  // Premultiplying leaves opaque pixels unchanged, so a plain copy gives the same result.
  if (RowOpaque(source, width)) {
    std::memcpy(target, source, std::size_t(width) * sizeof(std::uint32_t));
    return;
  }
  // Translucent rows (a shadow's edges) are mostly opaque all the same: blocks are copied.
  int x = 0;
  for (; x + kBlock <= width; x += kBlock) {
    if (BlockOpaque(source + x)) {
      std::memcpy(target + x, source + x, kBlock * sizeof(std::uint32_t));
      continue;
    }
    for (int i = x; i < x + kBlock; ++i)
      target[i] = qPremultiply(source[i]);
  }
  // The tail after the last full block: a width of 40 gives two blocks (pixels 0 to 31) and eight
  // single pixels.
  for (; x < width; ++x)
    target[x] = qPremultiply(source[x]);
}

} // namespace

bool RowOpaque(const std::uint32_t *pixels, int width) {
  int x = 0;
  for (; x + kBlock <= width; x += kBlock)
    if (!BlockOpaque(pixels + x))
      return false;
  for (; x < width; ++x)
    if ((pixels[x] >> 24) != 0xFF)
      return false;
  return true;
}

void CopyPremultiplied(const std::uint32_t *source, int sourceStride, std::uint32_t *target,
                       int targetStride, int width, int height) {
  for (int y = 0; y < height; ++y)
    CopyRow(source + std::ptrdiff_t(y) * sourceStride, target + std::ptrdiff_t(y) * targetStride,
            width);
}

void MoveRowsWithin(std::uint32_t *pixels, int stride, const Rect &rect, int dy) {
  // A shift of the whole height or more leaves no source row inside the rectangle, so nothing is
  // moved.
  if (dy == 0 || std::abs(dy) >= rect.height())
    return;
  const std::size_t bytes = std::size_t(rect.width()) * sizeof(std::uint32_t);
  const auto row = [&](int y) { return pixels + std::ptrdiff_t(y) * stride + rect.left; };
  // Moving down walks bottom-up so each source row is read before it is overwritten: with top 0,
  // bottom 10 and dy 3, rows 9 to 3 take rows 6 to 0, and rows 0 to 2 keep their pixels. Moving up
  // walks top-down for the same reason.
  if (dy > 0)
    for (int y = rect.bottom - 1; y >= rect.top + dy; --y)
      std::memmove(row(y), row(y - dy), bytes);
  else
    for (int y = rect.top; y < rect.bottom + dy; ++y)
      std::memmove(row(y), row(y - dy), bytes);
}

} // namespace tarvo::platform
