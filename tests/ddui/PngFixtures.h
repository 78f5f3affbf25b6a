/*
 * Builds test pictures pixel by pixel from a function, reads one pixel back as RGBA bytes, and
 * packs channels into the 0xAARRGGBB form that surface pixels are compared with.
 */
#pragma once

#include "Controls/DDUI/DDUISurface.h"
#include "core/PngImage.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tarvo::ddui::test {

using Rgba = std::array<std::uint8_t, 4>;

inline TPngImage MakePng(int w, int h, const std::function<Rgba(int x, int y)> &pixel) {
  TPngImage png(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba c = pixel(x, y);
      // The four bytes go into the image's pixel storage in R, G, B, A order.
      std::copy(c.begin(), c.end(), png.Pixel(x, y));
    }
  return png;
}

inline TPngImage SolidRgba(int w, int h, Rgba c) {
  return MakePng(w, h, [c](int, int) { return c; });
}

inline Rgba At(const TPngImage &png, int x, int y) {
  const std::uint8_t *p = png.Pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

inline std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace tarvo::ddui::test
