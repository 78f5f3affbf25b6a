#pragma once

#include <string>

namespace tarvo::platform {

// Renders an SVG file at its own size (or width x height when given) into an 8-bit RGBA PNG.
// Returns false with a reason when the source cannot be read or the PNG cannot be written.
bool rasterizeSvg(const std::string &svgPath, const std::string &pngPath, std::string &error,
                  int width = 0, int height = 0);

} // namespace tarvo::platform
