/*
 * Turns RGBA pictures into toolkit PNG images: PngOfPicture copies a picture's pixels into a PNG,
 * with an empty picture giving a default image, and SolidPng builds one opaque pixel.
 */
#include "app/PictureImage.h"

namespace tarvo::app {

ddui::TPngImage PngOfPicture(const media::RgbaPicture &picture) {
  ddui::TPngImage png;
  if (!picture.empty())
    png.Assign(picture.width, picture.height, ddui::TPngColorType::ctRGBAlpha, picture.pixels);
  return png;
}

ddui::TPngImage SolidPng(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  ddui::TPngImage png(1, 1);
  std::uint8_t *p = png.Pixel(0, 0);
  p[0] = r;
  p[1] = g;
  p[2] = b;
  // An alpha of 255 makes the pixel fully opaque.
  p[3] = 255;
  return png;
}

} // namespace tarvo::app
