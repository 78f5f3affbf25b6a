/*
 * Resizes the bitmap, clamping negative sizes to zero and zero-filling every new row.
 */
#include "engine/pipeline/FFBitmap.h"

#include <algorithm>

namespace tarvo {

void TBitmap::SetSize(int width, int height, int bitsPixel) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  bitsPixel_ = bitsPixel;
  pixels_.assign(static_cast<size_t>(RowSize()) * static_cast<size_t>(height_), 0);
}

} // namespace tarvo
