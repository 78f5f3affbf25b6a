// The RGB-to-frame half of the converter: what a video hook drew goes back into the frame.

#include "engine/pipeline/FFFormatConverter.h"

#include <cstring>

namespace tarvo {

void TFormatConverter::CopyBitmapBack() {
  if (!rgbData_)
    return;
  // the RGB picture is the frame's own memory or the converter's buffer; both are writable
  auto *rows = const_cast<uint8_t *>(rgbData_);
  const size_t rowSize = static_cast<size_t>(bitmap_.RowSize());
  for (int y = 0; y < bitmap_.Height(); ++y)
    std::memcpy(rows + static_cast<size_t>(y) * rgbLineSize_, bitmap_.Row(y), rowSize);
}

bool TFormatConverter::FromRGB(uint8_t *const data[], const int lineSize[], AVPixelFormat format,
                               int width, int height) {
  fromRGB_.reset(ff::sws_getCachedContext(fromRGB_.release(), width, height, pixelFormat_, width,
                                          height, format, scalerFlags_, nullptr, nullptr, nullptr));
  if (!fromRGB_) {
    lastError_ = "Cannot initialize the fromRGB conversion context";
    return false;
  }
  const uint8_t *const source[4] = {rgbData_, nullptr, nullptr, nullptr};
  const int sourceLineSize[4] = {rgbLineSize_, 0, 0, 0};
  ff::sws_scale(fromRGB_.get(), source, sourceLineSize, 0, height, data, lineSize);
  return true;
}

} // namespace tarvo
