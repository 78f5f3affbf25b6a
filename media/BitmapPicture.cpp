/*
 * Copies a bitmap's B, G, R pixels into an opaque RGBA picture, or wraps the bitmap's memory in a
 * view that DrawPicture can write.
 */
#include "media/BitmapPicture.h"

namespace tarvo::media {

RgbaPicture PictureFromBitmap(const TBitmap &bitmap) {
  int bytesPerPixel = bitmap.BitsPixel() / 8;
  if (bytesPerPixel != 3 && bytesPerPixel != 4)
    return {};
  RgbaPicture picture(bitmap.Width(), bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t *row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const std::uint8_t *bgr = row + x * bytesPerPixel;
      std::uint8_t *rgba = picture.pixel(x, y);
      rgba[0] = bgr[2];
      rgba[1] = bgr[1];
      rgba[2] = bgr[0];
      // A 32-bit bitmap's fourth byte is ignored, so every pixel comes out fully opaque.
      rgba[3] = 255;
    }
  }
  return picture;
}

BgrView ViewOfBitmap(TBitmap &bitmap) {
  return {bitmap.Bits(), bitmap.RowSize(), bitmap.Width(), bitmap.Height(), bitmap.BitsPixel() / 8};
}

} // namespace tarvo::media
