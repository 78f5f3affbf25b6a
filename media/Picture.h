#pragma once

#include <cstdint>
#include <vector>

namespace tarvo::media {

// A picture in memory: rows top-down, four bytes per pixel in the order R, G, B, A, with straight
// (not premultiplied) alpha so that a PNG round-trips unchanged.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  RgbaPicture() = default;
  RgbaPicture(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h * 4, 0) {}

  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t *pixel(int x, int y) { return pixels.data() + (std::size_t(y) * width + x) * 4; }
  const std::uint8_t *pixel(int x, int y) const {
    return pixels.data() + (std::size_t(y) * width + x) * 4;
  }
};

// Stretches a picture onto all of a w x h picture (the aspect ratio is not kept), averaging the
// source pixels each target pixel covers so that a large frame shrinks without aliasing.
RgbaPicture StretchPicture(const RgbaPicture &source, int w, int h);

} // namespace tarvo::media
