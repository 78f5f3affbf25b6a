/*
 * Pixel storage for the toolkit's ARGB surfaces, with clipping, plain and combined copies, and
 * nearest-neighbour stretching. Every write is limited to ClippedRect, so ClipRect narrows where
 * drawing lands while the bounds keep it inside the buffer. StretchTo falls back to DrawTo when no
 * scaling is needed.
 */
#include "DDUISurface.h"

#include <algorithm>
#include <cmath>

namespace tarvo::ddui {

namespace {

// Clips a copy of size w x h from (sx, sy) to (dx, dy) against both surfaces.
bool ClipCopy(const TRect &srcBounds, const TRect &dstBounds, int &sx, int &sy, int &dx, int &dy,
              int &w, int &h) {
  // Skips the part before either lower edge and trims to both upper edges. For example, source
  // 0..100, target 0..50, s = -5, d = 10 and n = 60 skip 5 pixels, giving s = 0, d = 15 and n =
  // min(55, 100, 35) = 35.
  auto clipAxis = [](int srcLo, int srcHi, int dstLo, int dstHi, int &s, int &d, int &n) {
    const int skip = std::max({0, srcLo - s, dstLo - d});
    s += skip;
    d += skip;
    n -= skip;
    n = std::min({n, srcHi - s, dstHi - d});
    return n > 0;
  };
  return clipAxis(srcBounds.left, srcBounds.right, dstBounds.left, dstBounds.right, sx, dx, w) &&
         clipAxis(srcBounds.top, srcBounds.bottom, dstBounds.top, dstBounds.bottom, sy, dy, h);
}

} // namespace

void TDduiSurface::SetSize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Negative sizes become empty, and the product is taken in size_t rather than int.
  pixels_.resize(std::size_t(width_) * height_);
  ClipRect = BoundsRect();
}

int TDduiSurface::ToDevice(int logical) const {
  // Rounds half away from zero, so at scale 1.5 a logical 3 becomes 5.
  return Scale == 1 ? logical : int(std::lround(logical * Scale));
}

TRect TDduiSurface::ToDevice(const TRect &logical) const {
  if (Scale == 1)
    return logical;
  return {ToDevice(logical.left), ToDevice(logical.top), ToDevice(logical.right),
          ToDevice(logical.bottom)};
}

void TDduiSurface::Clear(std::uint32_t value) {
  std::fill(pixels_.begin(), pixels_.end(), value);
}

void TDduiSurface::FillRect(const TRect &rect, std::uint32_t value) {
  const TRect r = rect.intersected(ClippedRect());
  for (int y = r.top; y < r.bottom; ++y)
    std::fill(Row(y) + r.left, Row(y) + r.right, value);
}

std::uint32_t TDduiSurface::Pixel(int x, int y) const {
  if (!ClippedRect().contains({x, y}))
    return OuterColor;
  return Row(y)[x];
}

void TDduiSurface::SetPixel(int x, int y, std::uint32_t value) {
  if (ClippedRect().contains({x, y}))
    Row(y)[x] = value;
}

void TDduiSurface::DrawTo(TDduiSurface &target, int x, int y) const {
  DrawTo(target, x, y, BoundsRect());
}

void TDduiSurface::DrawTo(TDduiSurface &target, int x, int y, const TRect &source,
                          TSurfaceCombine mode) const {
  int sx = source.left, sy = source.top, w = source.width(), h = source.height();
  const TRect dstBounds = target.ClippedRect();
  // Source, destination and size are shifted together, so a partly visible copy starts at its
  // first shown pixel.
  if (!ClipCopy(BoundsRect(), dstBounds, sx, sy, x, y, w, h))
    return;
  for (int row = 0; row < h; ++row) {
    const std::uint32_t *src = Row(sy + row) + sx;
    std::uint32_t *dst = target.Row(y + row) + x;
    if (mode == TSurfaceCombine::scOpaque) {
      std::copy(src, src + w, dst);
      continue;
    }
    for (int i = 0; i < w; ++i)
      dst[i] = CombinePixel(mode, src[i], dst[i]);
  }
}

void TDduiSurface::StretchTo(TDduiSurface &target, const TRect &dest, const TRect &source,
                             TSurfaceCombine mode) const {
  if (dest.isEmpty() || source.isEmpty())
    return;
  if (dest.width() == source.width() && dest.height() == source.height()) {
    DrawTo(target, dest.left, dest.top, source, mode);
    return;
  }
  const TRect clip = dest.intersected(target.ClippedRect());
  if (clip.isEmpty())
    return;
  std::vector<int> columns(clip.width());
  // Source columns are computed once per target column. For example, 2 source columns stretched to
  // 4 targets read columns 0, 1, 1, 1.
  for (int x = clip.left; x < clip.right; ++x)
    columns[x - clip.left] =
        source.left + NearestIndex(x - dest.left, source.width(), dest.width());
  // Samples outside the clip read the outer colour; inside, rows are read directly.
  const bool direct = ClippedRect().intersected(source) == source;
  int previousRow = -1;
  for (int y = clip.top; y < clip.bottom; ++y) {
    const int sy = source.top + NearestIndex(y - dest.top, source.height(), dest.height());
    std::uint32_t *dst = target.Row(y);
    // Only opaque copies may reuse the row above, because combined modes depend on what was
    // underneath. previousRow starts at -1, so the first row is always sampled.
    if (direct && mode == TSurfaceCombine::scOpaque && sy == previousRow) {
      // A stretched row repeats the one above it.
      std::copy(target.Row(y - 1) + clip.left, target.Row(y - 1) + clip.right, dst + clip.left);
      continue;
    }
    previousRow = sy;
    const std::uint32_t *src = direct ? Row(sy) : nullptr;
    for (int x = clip.left; x < clip.right; ++x) {
      const int sx = columns[x - clip.left];
      dst[x] = CombinePixel(mode, direct ? src[sx] : Pixel(sx, sy), dst[x]);
    }
  }
}

} // namespace tarvo::ddui
