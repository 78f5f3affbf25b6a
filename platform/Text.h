#pragma once

#include "Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::platform {

// A font by family, size in points, style, colour (red in the low byte) and character set.
// The character set is kept for language files; text itself is Unicode.
struct FontSpec {
  std::string family = "DejaVu Sans";
  double pointSize = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::uint32_t color = 0;
  int charset = 1;
  friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

// Text format flags. Horizontal alignment defaults to left, vertical to top.
enum TextFlag : unsigned {
  tfLeft = 0,
  tfCenter = 0x1,
  tfRight = 0x2,
  tfVCenter = 0x4,
  tfBottom = 0x8,
  tfWordBreak = 0x10,
  tfSingleLine = 0x20,
  tfNoPrefix = 0x800,     // "&" is drawn as it stands
  tfEndEllipsis = 0x8000, // a line too long for the rectangle ends in "…"
  tfHidePrefix = 0x100000 // "&x" draws "x" without the underline
};

// Draws text into a 32-bit ARGB (non-premultiplied) pixel buffer, clipped to rect. Sizes are
// fixed at 96 pixels per inch so that layouts are the same on every screen. With a scale the
// buffer holds that many pixels per logical pixel: rect is logical and the glyphs are rendered
// at the buffer's density. Answers whether a single line was shortened to fit (tfEndEllipsis).
bool drawText(std::uint32_t *pixels, int width, int height, const Rect &rect,
              const std::string &text, const FontSpec &font, unsigned flags, double scale = 1);

// The same into width x height pixels whose rows lie stride pixels apart and that are all
// opaque (alpha 255): drawn in place, the alpha stays 255. The logical origin of rect lies at
// the device point origin of those pixels (outside them when the text is partly hidden).
bool drawTextOnOpaque(std::uint32_t *pixels, int width, int height, int stride, Point origin,
                      const Rect &rect, const std::string &text, const FontSpec &font,
                      unsigned flags, double scale = 1);

// The size the text takes on one line (or wrapped to maxWidth with tfWordBreak).
Size measureText(const std::string &text, const FontSpec &font, unsigned flags = tfSingleLine,
                 int maxWidth = 0);

} // namespace tarvo::platform

namespace tarvo::platform {

// Where a caret may stand in a line of text: before each user-perceived character (a grapheme
// cluster: "é" as e + accent, a flag, a family emoji) and at the end.
struct CaretStop {
  int byte; // offset into the UTF-8 text
  int x;    // distance from the start of the line
  friend bool operator==(const CaretStop &, const CaretStop &) = default;
};
// The first stop is {0, 0}, the last one the end of the text; text must be valid UTF-8.
std::vector<CaretStop> caretStops(const std::string &utf8, const FontSpec &font);

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string validUtf8(const std::string &text);

} // namespace tarvo::platform
