/*
 * Builds a one-dimensional, normalised Gaussian kernel from a radius and blurs a surface with it
 * in two separable passes. Each pass convolves every row of packed 32-bit pixels, channel by
 * channel, and writes the result transposed. The second pass, run on the transposed buffer,
 * therefore blurs the original columns and turns the image back. EdgeMode picks clamped or wrapped
 * samples past a row's ends, and FilterAlpha picks whether alpha is blurred or forced opaque.
 */
#include "DDUIGaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvo::ddui {

// The data may be longer than width times height; the extra weights are never read.
TDDUIKernel::TDDUIKernel(int width, int height, std::vector<float> data)
    : width_(width), height_(height), data_(std::move(data)) {
  if (width_ <= 0)
    throw std::invalid_argument("Kenel width is less than or equal to zero.");
  if (height_ <= 0)
    throw std::invalid_argument("Kernel height is less than or equal to zero.");
  if (data_.size() < std::size_t(width_) * height_)
    throw std::invalid_argument("The length of the data array is less than the kernel size.");
}

float TDDUIKernel::Weight(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("The index is out of the range");
  // Row-major: weight (x, y) sits at y * width + x.
  return data_[std::size_t(y) * width_ + x];
}

TDDUIGaussianFilter::TDDUIGaussianFilter(float radius)
    : radius_(radius), kernel_(MakeKernel(radius)) {}

TDDUIKernel TDDUIGaussianFilter::MakeKernel(float radius) {
  // Radius 1.5 gives n 2 and a length of 5, with sigma 0.5. Offsets ±1 weigh exp(-2) ≈ 0.135, and
  // offsets ±2 lie beyond the radius and weigh 0. After normalising that is about 0.787 at the
  // centre and 0.106 on each side. A radius of -1 or below gives a length of at most -1, and the
  // kernel constructor throws.
  const int n = int(std::ceil(radius));
  const int length = 2 * n + 1;
  std::vector<float> weights(std::max(length, 0));
  const double sigma = radius / 3.0;
  double sum = 0;
  for (int x = -n; x <= n; ++x) {
    // The centre weighs 1 before normalising, which keeps a zero radius an identity.
    const double w = x == 0 ? 1.0
                     : double(x) * x <= double(radius) * radius
                         ? std::exp(-double(x) * x / (2 * sigma * sigma))
                         : 0.0;
    weights[x + n] = float(w);
    sum += w;
  }
  // Dividing by the sum makes the weights add up to 1, so a flat area keeps its brightness.
  for (float &w : weights)
    w = float(w / sum);
  return TDDUIKernel(length, 1, std::move(weights));
}

namespace {

// Convolves each row of src (w x h) with the kernel and writes the result transposed (h x w).
void ConvolveTransposed(const std::vector<std::uint32_t> &src, std::vector<std::uint32_t> &dst,
                        int w, int h, const TDDUIKernel &k, TEdgeMode edge, bool alpha) {
  const int n = k.Width() / 2;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t *row = src.data() + std::size_t(y) * w;
    for (int x = 0; x < w; ++x) {
      double sums[4] = {0, 0, 0, 0};
      for (int i = -n; i <= n; ++i) {
        // With wrapping, x 0, offset -2 and w 10 give (-2 % 10 + 10) % 10 = 8. With clamping they
        // give 0.
        int sx = x + i;
        if (edge == TEdgeMode::emClamp)
          sx = std::clamp(sx, 0, w - 1);
        else
          sx = ((sx % w) + w) % w;
        const float weight = k.Weight(i + n, 0);
        const std::uint32_t p = row[sx];
        for (int c = 0; c < 4; ++c)
          sums[c] += weight * double((p >> (8 * c)) & 0xFF);
      }
      std::uint32_t out = 0;
      for (int c = 0; c < 4; ++c)
        out |= std::uint32_t(std::clamp(int(std::lround(sums[c])), 0, 255)) << (8 * c);
      // Without FilterAlpha the alpha sums are still computed but overwritten with 255.
      if (!alpha)
        out |= 0xFF000000u;
      // Writing at x * h + y stores the output as a w-by-h transpose of the input rows.
      dst[std::size_t(x) * h + y] = out;
    }
  }
}

} // namespace

void TDDUIGaussianFilter::Apply(TDduiSurface &surface) const {
  if (surface.Empty())
    return;
  const int w = surface.Width(), h = surface.Height();
  std::vector<std::uint32_t> a(surface.Bits(), surface.Bits() + std::size_t(w) * h);
  std::vector<std::uint32_t> b(a.size());
  ConvolveTransposed(a, b, w, h, kernel_, EdgeMode, FilterAlpha);
  // Width and height are swapped because b holds the transposed image; this pass writes back into
  // a in the original layout.
  ConvolveTransposed(b, a, h, w, kernel_, EdgeMode, FilterAlpha);
  std::copy(a.begin(), a.end(), surface.Bits());
}

} // namespace tarvo::ddui
