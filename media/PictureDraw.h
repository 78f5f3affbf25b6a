#pragma once

#include "media/Picture.h"

#include <cstddef>
#include <cstdint>

namespace tarvo::media {

// A writable view of a video frame's pixels in B, G, R order with 3 or 4 bytes per pixel (the
// fourth byte is left alone). topRow points at the first byte of the top row; stride may be
// negative for a bitmap stored bottom-up.
struct BgrView {
  std::uint8_t *topRow = nullptr;
  std::ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
  int bytesPerPixel = 3;

  std::uint8_t *pixel(int x, int y) const { return topRow + y * stride + x * bytesPerPixel; }
};

// Draws the picture at its natural size with its top-left corner at (x, y), mixing each pixel by
// its alpha; whatever lies outside the frame is clipped.
void DrawPicture(const BgrView &frame, const RgbaPicture &picture, int x, int y);

} // namespace tarvo::media
