/*
 * Turns a watermark file into an RGBA picture. The file is read once so its leading bytes can be
 * checked. PNG and JPEG are then loaded again by path through the media reader. Any other kind is
 * decoded by the platform into 32-bit ARGB words, which are repacked into RGBA bytes.
 */
#include "app/WatermarkPicture.h"

#include "core/PngImage.h"
#include "media/PictureFile.h"
#include "platform/Application.h"

namespace tarvo::app {

namespace {

bool isPngOrJpeg(const std::string &bytes) {
  // PNG is recognised by its signature check; JPEG by its start-of-image marker at offset 0.
  return ddui::IsPngData(bytes) || bytes.rfind("\xFF\xD8\xFF", 0) == 0;
}

media::RgbaPicture fromArgb(int width, int height, const std::vector<std::uint32_t> &argb) {
  media::RgbaPicture picture(width, height);
  // Expects argb to hold one word per pixel. Each word 0xAARRGGBB is split into bytes, so
  // 0x80FF0000 becomes R 255, G 0, B 0, A 128.
  for (std::size_t i = 0; i < argb.size(); ++i) {
    std::uint8_t *p = picture.pixels.data() + i * 4;
    p[0] = std::uint8_t(argb[i] >> 16);
    p[1] = std::uint8_t(argb[i] >> 8);
    p[2] = std::uint8_t(argb[i]);
    p[3] = std::uint8_t(argb[i] >> 24);
  }
  return picture;
}

} // namespace

media::RgbaPicture LoadWatermarkPicture(const std::string &path, std::string &error) {
  std::string bytes;
  if (!media::ReadPictureFile(path, bytes, error))
    return {};
  if (isPngOrJpeg(bytes))
    return media::LoadPicture(path, error);
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  if (!platform::decodeImage(bytes, width, height, argb)) {
    // The platform decoder's own reason is not available, so the message names the path.
    error = "Not a picture this program can read: " + path;
    return {};
  }
  return fromArgb(width, height, argb);
}

std::string WatermarkFileFilter() {
  return "All (*.png *.gif *.jpg *.jpeg *.bmp *.ico);;Portable Network Graphics (*.png);;"
         "GIF Image (*.gif);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;"
         "Bitmaps (*.bmp);;Icons (*.ico)";
}

} // namespace tarvo::app
