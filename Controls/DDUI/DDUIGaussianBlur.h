#pragma once

#include "DDUISurface.h"

#include <vector>

namespace tarvo::ddui {

// A grid of single-precision weights. Construction and indexing throw std::invalid_argument or
// std::out_of_range with the toolkit's messages.
class TDDUIKernel {
public:
  TDDUIKernel(int width, int height, std::vector<float> data);
  int Width() const { return width_; }
  int Height() const { return height_; }
  float Weight(int x, int y) const;

private:
  int width_;
  int height_;
  std::vector<float> data_;
};

enum class TEdgeMode { emClamp = 1, emWrap = 2 };

// A separable Gaussian blur: two passes, each convolving rows and writing transposed.
class TDDUIGaussianFilter {
public:
  explicit TDDUIGaussianFilter(float radius);
  float Radius() const { return radius_; }
  const TDDUIKernel &Kernel() const { return kernel_; }
  TEdgeMode EdgeMode = TEdgeMode::emWrap;
  bool FilterAlpha = true;

  void Apply(TDduiSurface &surface) const;

private:
  static TDDUIKernel MakeKernel(float radius);
  float radius_;
  TDDUIKernel kernel_;
};

} // namespace tarvo::ddui
