/*
 * Scales pictures smoothly in two passes. AxisTaps lists, for each target column or row, the
 * source pixels and weights to blend; SmoothScaled applies them across every source row into
 * premultiplied floats, then down. TDduiSmoothPicture keeps the result for its device size and
 * density.
 */
#include "DDUISmoothScale.h"

#include "DDUIImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tarvo::ddui {

namespace {

struct Tap {
  int index;
  float weight;
};
using Taps = std::vector<std::vector<Tap>>;

// The source samples, and their weights, that make each of `to` targets from `from` sources
// along one axis.
Taps AxisTaps(int from, int to) {
  Taps taps(to);
  const double k = double(from) / to;
  for (int i = 0; i < to; ++i) {
    // Growing maps the target centre back into source coordinates and blends the two nearest: 2
    // pixels to 4 gives pixel 0 alone, then 0 at 0.75 with 1 at 0.25, the reverse, and pixel 1
    // alone at the clamped end.
    if (k <= 1) {
      // Linear between the two source centres around the target's centre.
      const double c = std::clamp((i + 0.5) * k - 0.5, 0.0, double(from - 1));
      const int s = int(c);
      const double f = c - s;
      taps[i].push_back({s, float(1 - f)});
      if (f > 0)
        taps[i].push_back({s + 1, float(f)});
      continue;
    }
    // Shrinking weights each source pixel by its overlap with the target's span over k, so weights
    // sum to 1: 5 to 2 gives pixels 0 and 1 at 0.4 and pixel 2 at 0.2.
    const double a = i * k, b = (i + 1) * k;
    for (int s = int(a); s < std::min(from, int(std::ceil(b))); ++s) {
      const double w = std::min<double>(s + 1, b) - std::max<double>(s, a);
      if (w > 0)
        taps[i].push_back({s, float(w / k)});
    }
  }
  return taps;
}

using Premultiplied = std::array<float, 4>;

} // namespace

TPngImage SmoothScaled(const TPngImage &png, int width, int height) {
  if (png.Empty() || width <= 0 || height <= 0)
    return {};
  const Taps across = AxisTaps(png.Width(), width), down = AxisTaps(png.Height(), height);
  // Every source row scaled across first.
  std::vector<Premultiplied> rows(std::size_t(png.Height()) * width);
  for (int y = 0; y < png.Height(); ++y)
    for (int x = 0; x < width; ++x) {
      Premultiplied &sum = rows[std::size_t(y) * width + x];
      sum = {0, 0, 0, 0};
      for (const Tap &t : across[x]) {
        const std::uint8_t *p = png.Pixel(t.index, y);
        // Sums stay premultiplied through both passes and are divided out only once, at the end.
        const float a = p[3] * t.weight;
        for (int c = 0; c < 3; ++c)
          sum[c] += p[c] * a;
        sum[3] += a;
      }
    }
  TPngImage out(width, height);
  out.SetScale(png.Scale());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Premultiplied sum{0, 0, 0, 0};
      for (const Tap &t : down[y]) {
        const Premultiplied &r = rows[std::size_t(t.index) * width + x];
        for (int c = 0; c < 4; ++c)
          sum[c] += r[c] * t.weight;
      }
      std::uint8_t *q = out.Pixel(x, y);
      for (int c = 0; c < 3; ++c)
        q[c] = sum[3] > 0 ? std::uint8_t(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L)) : 0;
      // Alpha is the weighted sum itself; float weights can carry it slightly past 255, hence the
      // clamp.
      q[3] = std::uint8_t(std::clamp(std::lround(sum[3]), 0L, 255L));
    }
  return out;
}

void TDduiSmoothPicture::SetPicture(TPngImage picture) {
  picture_ = std::move(picture);
  // Clearing the cached copy makes the next Draw rescale.
  shown_ = {};
}

void TDduiSmoothPicture::Draw(TDduiSurface &surface, const TRect &logical) {
  const TRect device = surface.ToDevice(logical);
  // The copy is rebuilt when it is empty or when the device size or surface density no longer
  // matches.
  if (shown_.Empty() || shown_.Width() != device.width() || shown_.Height() != device.height() ||
      shown_.Scale() != surface.Scale) {
    shown_ = SmoothScaled(picture_, device.width(), device.height());
    shown_.SetScale(surface.Scale);
  }
  DrawPngAt(shown_, surface, logical);
}

} // namespace tarvo::ddui
