#pragma once
// Converts video frames to the engine's drawable bitmap and back.

#include "engine/binding/FFApi.h"
#include "engine/pipeline/FFBitmap.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TFormatConverter {
public:
  TFormatConverter();
  TFormatConverter(const TFormatConverter &) = delete;
  TFormatConverter &operator=(const TFormatConverter &) = delete;

  // 8, 15, 16, 24 or 32; anything else raises FFmpegException "Invalid BitsPixel %d".
  void SetBitsPixel(int bitsPixel);
  int BitsPixel() const { return bitsPixel_; }
  // bgr8, bgr555le, bgr565le, bgr24 or bgra: the byte order of the bitmap's rows.
  AVPixelFormat PixelFormat() const { return pixelFormat_; }
  void SetScalerFlags(int flags) { scalerFlags_ = flags; }

  // Converts a picture to RGB; with copyToBitmap the rows land in Bitmap(). A picture already in
  // the bitmap's layout is used as it is. False leaves the reason in LastError().
  bool ToRGB(const uint8_t *const data[], const int lineSize[], AVPixelFormat format, int width,
             int height, bool copyToBitmap);
  // Whether the last ToRGB needed the scaler (false when the frame itself served as RGB).
  bool ScaledLastPicture() const { return scaled_; }

  // The way back (FFFormatConverterFromRGB.cpp): the bitmap's rows into the current RGB picture,
  // which is the frame itself when ToRGB needed no scaler...
  void CopyBitmapBack();
  // ...else the RGB picture is scaled into the frame's planes. False leaves the reason in
  // LastError().
  bool FromRGB(uint8_t *const data[], const int lineSize[], AVPixelFormat format, int width,
               int height);

  TBitmap &Bitmap() { return bitmap_; }
  const std::string &LastError() const { return lastError_; }

private:
  bool ScaleToBuffer(const uint8_t *const data[], const int lineSize[], AVPixelFormat format,
                     int width, int height);

  TBitmap bitmap_;
  int bitsPixel_ = 24;
  AVPixelFormat pixelFormat_ = AV_PIX_FMT_BGR24;
  int scalerFlags_ = SWS_BICUBIC;
  struct ScalerDeleter {
    void operator()(SwsContext *context) const {
      if (ff::sws_freeContext)
        ff::sws_freeContext(context);
    }
  };
  std::unique_ptr<SwsContext, ScalerDeleter> toRGB_;
  std::unique_ptr<SwsContext, ScalerDeleter> fromRGB_;
  std::vector<uint8_t> rgbBuffer_;
  // The current RGB picture: the frame itself or rgbBuffer_.
  const uint8_t *rgbData_ = nullptr;
  int rgbLineSize_ = 0;
  bool scaled_ = false;
  std::string lastError_;
};

// The largest picture the engine decodes or converts; larger ones are refused, not allocated.
constexpr int MaxPictureSide = 16384;
constexpr int64_t MaxPicturePixels = int64_t(8192) * 8192;
bool PictureSizeAllowed(int width, int height);

} // namespace tarvo
