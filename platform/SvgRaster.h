#pragma once

#include <string>

namespace tarvo::platform {

// A skin source that holds several state frames side by side (or stacked, when vertical),
// declared on the root element as data-hframes="N" or data-vframes="N".
struct SvgStrip {
  int frames = 1;
  bool vertical = false;
};

// The strip the source declares; one frame when it declares none or cannot be read.
SvgStrip svgStripOf(const std::string &svgPath);

// Renders an SVG file at scale times its own size into an 8-bit RGBA PNG. A strip is rendered
// frame by frame, each frame round(frame size x scale) pixels, so that every frame stays whole
// at fractional scales. Returns false with a reason when the source cannot be read or the PNG
// cannot be written.
bool rasterizeSvg(const std::string &svgPath, const std::string &pngPath, std::string &error,
                  double scale = 1, SvgStrip strip = {});

} // namespace tarvo::platform
