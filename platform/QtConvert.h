/*
 * Converts strings, rectangles, colours and fonts between the platform's plain types and Qt's;
 * strings are UTF-8 on the platform side.
 */
#pragma once

// Conversions between the platform's plain types and Qt's; private to platform/.

#include "Geometry.h"
#include "Text.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cmath>
#include <string>

namespace tarvo::platform {

inline QString toQString(const std::string &s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline std::string fromQString(const QString &s) {
  return s.toUtf8().toStdString();
}
inline QRect toQRect(const Rect &r) {
  return QRect(r.left, r.top, r.width(), r.height());
}
inline Rect fromQRect(const QRect &r) {
  return Rect::fromSize(r.x(), r.y(), r.width(), r.height());
}
inline QColor toQColor(std::uint32_t c) {
  // Red is in the low byte, then green, then blue; the top byte is ignored, so the colour is
  // always opaque.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

inline QFont toQFont(const FontSpec &f) {
  QFont font(toQString(f.family));
  // Points become pixels at 96 per inch: 9 pt gives 12 px and 10 pt gives 13 px (13.33 rounded);
  // never below 1 px.
  font.setPixelSize(std::max(1, int(std::lround(f.pointSize * 96.0 / 72.0))));
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  return font;
}

} // namespace tarvo::platform
