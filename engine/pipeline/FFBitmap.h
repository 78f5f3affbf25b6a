#pragma once
// The engine's drawable picture: rows top-down, each padded to a multiple of 4 bytes, in the byte
// order of the converter's RGB format (24 bits: B G R; 32 bits: B G R A, which is a little-endian
// 0xAARRGGBB word). The platform layer wraps the rows for drawing without copying.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo {

class TBitmap {
public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitsPixel() const { return bitsPixel_; }
  // Bytes per row: Width × BitsPixel rounded up to 32 bits.
  int RowSize() const { return RowSizeFor(width_, bitsPixel_); }
  static int RowSizeFor(int width, int bitsPixel) { return (width * bitsPixel + 31) / 32 * 4; }

  // Resizes keeping nothing of the old rows; new pixels are zero (black).
  void SetSize(int width, int height, int bitsPixel);

  uint8_t *Row(int y) { return pixels_.data() + static_cast<size_t>(y) * RowSize(); }
  const uint8_t *Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * RowSize(); }
  uint8_t *Bits() { return pixels_.data(); }

private:
  int width_ = 0;
  int height_ = 0;
  int bitsPixel_ = 24;
  std::vector<uint8_t> pixels_;
};

} // namespace tarvo
