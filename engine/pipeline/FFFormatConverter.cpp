/*
 * Converts decoded pictures into the engine's bitmap pixel format, chosen by bit depth. ToRGB uses
 * the source picture directly when it already has the bitmap's format and row size; otherwise it
 * scales it into an internal buffer through a cached swscale context. rgbData_ and rgbLineSize_
 * then point at whichever picture holds the RGB rows, and those rows are copied into the bitmap on
 * request.
 */
#include "engine/pipeline/FFFormatConverter.h"

#include "engine/binding/FFException.h"
#include "engine/binding/FFUtils.h"

#include <cstring>

namespace tarvo {

bool PictureSizeAllowed(int width, int height) {
  // The area test uses 64-bit arithmetic; 16384x16384 passes the side limits but fails the
  // 8192*8192 area limit.
  return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide &&
         int64_t(width) * height <= MaxPicturePixels;
}

TFormatConverter::TFormatConverter() {
  bitmap_.SetSize(0, 0, bitsPixel_);
}

void TFormatConverter::SetBitsPixel(int bitsPixel) {
  switch (bitsPixel) {
  case 8:
    pixelFormat_ = AV_PIX_FMT_BGR8;
    break;
  case 15:
    pixelFormat_ = AV_PIX_FMT_BGR555LE;
    break;
  case 16:
    pixelFormat_ = AV_PIX_FMT_BGR565LE;
    break;
  case 24:
    pixelFormat_ = AV_PIX_FMT_BGR24;
    break;
  case 32:
    pixelFormat_ = AV_PIX_FMT_BGRA;
    break;
  default:
    throw FFmpegException(Format("Invalid BitsPixel %d", bitsPixel));
  }
  bitsPixel_ = bitsPixel;
}

bool TFormatConverter::ToRGB(const uint8_t *const data[], const int lineSize[],
                             AVPixelFormat format, int width, int height, bool copyToBitmap) {
  // Only 0x0 skips the size check; a picture with one zero side is refused by PictureSizeAllowed.
  if (width < 0 || height < 0)
    return false;
  if ((width > 0 || height > 0) && !PictureSizeAllowed(width, height)) {
    lastError_ = Format("Picture size %dx%d is too large", width, height);
    return false;
  }
  bitmap_.SetSize(width, height, bitsPixel_);
  const int rowSize = bitmap_.RowSize();
  // The frame serves directly only with the identical format, even dimensions and a first-plane
  // stride equal to the bitmap row size; anything else goes through the scaler.
  scaled_ =
      !(format == pixelFormat_ && width % 2 == 0 && height % 2 == 0 && lineSize[0] == rowSize);
  if (!scaled_) {
    rgbData_ = data[0];
    rgbLineSize_ = lineSize[0];
  } else if (!ScaleToBuffer(data, lineSize, format, width, height)) {
    return false;
  }
  if (copyToBitmap)
    for (int y = 0; y < height; ++y)
      std::memcpy(bitmap_.Row(y), rgbData_ + static_cast<size_t>(y) * rgbLineSize_,
                  static_cast<size_t>(rowSize));
  return true;
}

bool TFormatConverter::ScaleToBuffer(const uint8_t *const data[], const int lineSize[],
                                     AVPixelFormat format, int width, int height) {
  rgbLineSize_ = bitmap_.RowSize();
  // The scaler's vector code writes a little past the last row: give it room.
  const size_t needed = static_cast<size_t>(rgbLineSize_) * static_cast<size_t>(height + 1) + 64;
  // The buffer only grows, so later smaller pictures reuse it.
  if (rgbBuffer_.size() < needed)
    rgbBuffer_.resize(needed);
  rgbData_ = rgbBuffer_.data();
  // The old context is released into sws_getCachedContext, which reuses it when the parameters
  // match or frees it and returns a new one, so the unique_ptr never frees it twice.
  toRGB_.reset(ff::sws_getCachedContext(toRGB_.release(), width, height, format, width, height,
                                        pixelFormat_, scalerFlags_, nullptr, nullptr, nullptr));
  if (!toRGB_) {
    lastError_ = "Cannot initialize the toRGB conversion context";
    return false;
  }
  uint8_t *destination[4] = {rgbBuffer_.data(), nullptr, nullptr, nullptr};
  const int destinationLineSize[4] = {rgbLineSize_, 0, 0, 0};
  ff::sws_scale(toRGB_.get(), data, lineSize, 0, height, destination, destinationLineSize);
  return true;
}

} // namespace tarvo
