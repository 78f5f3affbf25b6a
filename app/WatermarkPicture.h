#pragma once
// Reading a watermark picture of any kind the desktop decodes.

#include "media/Picture.h"

#include <string>

namespace tarvo::app {

// PNG and JPEG through the program's own readers, GIF, BMP and icons through the desktop's. On
// failure the picture is empty and error says why.
media::RgbaPicture LoadWatermarkPicture(const std::string &path, std::string &error);

// The picture file dialog's filter.
std::string WatermarkFileFilter();

} // namespace tarvo::app
