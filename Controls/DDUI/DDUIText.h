#pragma once

#include "DDUISurface.h"

#include "platform/Text.h"

#include <string>

namespace tarvo::ddui {

using TDduiFont = platform::FontSpec;

// Text drawn into the surface keeping the surface's alpha: every changed pixel takes the alpha
// of the background under it, so text on a transparent area stays invisible. Answers whether
// a single line was shortened to fit (tfEndEllipsis).
bool DrawSurfaceText(TDduiSurface &surface, const TDduiFont &font, const TRect &rect,
                     unsigned format, const std::string &text);

// The text over a blurred copy of itself drawn in the glow colour.
void DrawGlowText(TDduiSurface &surface, const TDduiFont &font, const TRect &rect, float radius,
                  TColor glowColor, unsigned format, const std::string &text);

// The size of the text on one line, or wrapped to maxWidth with tfWordBreak.
TSize MeasureSurfaceText(const TDduiFont &font, const std::string &text,
                         unsigned format = platform::tfSingleLine, int maxWidth = 0);

} // namespace tarvo::ddui
