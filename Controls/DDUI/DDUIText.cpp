#include "DDUIText.h"
#include "DDUIGaussianBlur.h"
#include "DDUIImage.h"
#include "platform/PixelRows.h"

namespace tarvo::ddui {

namespace {

// The text is drawn on a copy of the region; text drawing ruins alpha, so every pixel it
// changed gets back the alpha it had before.
void FixAlphaAndCopyBack(TDduiSurface &surface, TDduiSurface &drawn, const TDduiSurface &before,
                         const TRect &deviceRect) {
  for (int y = 0; y < drawn.Height(); ++y) {
    std::uint32_t *d = drawn.Row(y);
    const std::uint32_t *b = before.Row(y);
    for (int x = 0; x < drawn.Width(); ++x)
      if (d[x] != b[x])
        d[x] = (d[x] & 0x00FFFFFF) | (b[x] & 0xFF000000);
  }
  drawn.DrawTo(surface, deviceRect.left, deviceRect.top, drawn.BoundsRect(),
               TSurfaceCombine::scOpaque);
}

// The region copy is in device pixels; the text is laid out in the logical rectangle and
// rendered at the copy's density.
bool DrawInto(TDduiSurface &target, const TDduiFont &font, const TRect &rect, unsigned format,
              const std::string &text) {
  return platform::drawText(target.Bits(), target.Width(), target.Height(),
                            {0, 0, rect.width(), rect.height()}, text, font, format, target.Scale);
}

bool AllOpaque(const TDduiSurface &surface, const TRect &device) {
  for (int y = device.top; y < device.bottom; ++y)
    if (!platform::RowOpaque(surface.Row(y) + device.left, device.width()))
      return false;
  return true;
}

} // namespace

bool DrawSurfaceText(TDduiSurface &surface, const TDduiFont &font, const TRect &rect,
                     unsigned format, const std::string &text) {
  if (rect.isEmpty() || surface.Empty())
    return false;
  // An opaque area keeps its alpha whatever is drawn on it: the text goes straight into the
  // part that shows, with no copies.
  const TRect device = surface.ToDevice(rect);
  const TRect shown = device.intersected(surface.ClippedRect());
  if (shown.isEmpty())
    return false;
  if (AllOpaque(surface, shown))
    return platform::drawTextOnOpaque(
        surface.Row(shown.top) + shown.left, shown.width(), shown.height(), surface.Width(),
        {device.left - shown.left, device.top - shown.top}, {0, 0, rect.width(), rect.height()},
        text, font, format, surface.Scale);
  TDduiSurface drawn, before;
  CopySurfaceRect(drawn, surface, rect);
  CopySurfaceRect(before, surface, rect);
  const bool shortened = DrawInto(drawn, font, rect, format, text);
  FixAlphaAndCopyBack(surface, drawn, before, device);
  return shortened;
}

void DrawGlowText(TDduiSurface &surface, const TDduiFont &font, const TRect &rect, float radius,
                  TColor glowColor, unsigned format, const std::string &text) {
  if (rect.isEmpty() || surface.Empty())
    return;
  TDduiSurface drawn, before;
  CopySurfaceRect(drawn, surface, rect);
  CopySurfaceRect(before, surface, rect);
  TDduiFont glowFont = font;
  glowFont.color = glowColor;
  DrawInto(drawn, glowFont, rect, format, text);
  TDDUIGaussianFilter blur(float(radius * surface.Scale));
  blur.EdgeMode = TEdgeMode::emClamp;
  blur.Apply(drawn);
  DrawInto(drawn, font, rect, format, text);
  FixAlphaAndCopyBack(surface, drawn, before, surface.ToDevice(rect));
}

TSize MeasureSurfaceText(const TDduiFont &font, const std::string &text, unsigned format,
                         int maxWidth) {
  return platform::measureText(text, font, format, maxWidth);
}

} // namespace tarvo::ddui
