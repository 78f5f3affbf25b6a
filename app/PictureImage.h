#pragma once
// Pictures of the task model shown by the toolkit's image controls.

#include "core/PngImage.h"
#include "media/Picture.h"

namespace tarvo::app {

ddui::TPngImage PngOfPicture(const media::RgbaPicture &picture);

// A one-pixel picture of one colour, for lines and fills stretched by an image control.
ddui::TPngImage SolidPng(std::uint8_t r, std::uint8_t g, std::uint8_t b);

} // namespace tarvo::app
