#pragma once

#include "platform/Geometry.h"
#include "platform/Input.h"

#include <cstdint>

namespace tarvo::ddui {

using TRect = platform::Rect;
using TPoint = platform::Point;
using TSize = platform::Size;

// Red in the low byte, then green, then blue.
using TColor = std::uint32_t;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr std::uint8_t ColorRed(TColor c) {
  return c & 0xFF;
}
inline constexpr std::uint8_t ColorGreen(TColor c) {
  return (c >> 8) & 0xFF;
}
inline constexpr std::uint8_t ColorBlue(TColor c) {
  return (c >> 16) & 0xFF;
}
inline constexpr TColor RGBColor(int r, int g, int b) {
  return TColor(r | (g << 8) | (b << 16));
}
// The colour as an opaque pixel of a surface.
inline constexpr std::uint32_t OpaqueArgb(TColor c) {
  return 0xFF000000u | (std::uint32_t(ColorRed(c)) << 16) | (std::uint32_t(ColorGreen(c)) << 8) |
         ColorBlue(c);
}

// A split rectangle (two vertical and two horizontal cut lines) or margins, by property.
struct TDduiPadding {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool HorValid() const { return Left < Right; }
  bool VerValid() const { return Top < Bottom; }
  friend bool operator==(const TDduiPadding &, const TDduiPadding &) = default;
};
using TTarvoPadding = TDduiPadding;

// Frames of a strip side by side (SmHor) or stacked (SmVer).
enum class TSplitMode { SmHor, SmVer };

using TMouseButton = platform::MouseButton;
// Bits of platform::Modifier: keys held and buttons down during an event.
using TShiftState = unsigned;

} // namespace tarvo::ddui
