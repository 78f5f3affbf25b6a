#include "Text.h"
#include "QtConvert.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

namespace tarvo::platform {

namespace {

int qtFlags(unsigned flags) {
  int f = 0;
  f |= (flags & tfCenter) ? Qt::AlignHCenter : (flags & tfRight) ? Qt::AlignRight : Qt::AlignLeft;
  f |= (flags & tfVCenter) ? Qt::AlignVCenter : (flags & tfBottom) ? Qt::AlignBottom : Qt::AlignTop;
  if (flags & tfSingleLine)
    f |= Qt::TextSingleLine;
  else if (flags & tfWordBreak)
    f |= Qt::TextWordWrap;
  if (!(flags & tfNoPrefix))
    f |= (flags & tfHidePrefix) ? Qt::TextHideMnemonic : Qt::TextShowMnemonic;
  return f;
}

// A face ready for drawing: the Qt font, with grey antialiasing on every target so that text
// looks the same on opaque and translucent areas, and the advance of its widest printable ASCII
// character.
struct DrawingFace {
  QFont font;
  int widestAscii = 0;
};

// Faces are kept once made: a font made anew looks its glyphs up again, and the program draws
// with a handful of faces.
DrawingFace drawingFace(const FontSpec &wanted) {
  static std::mutex guard;
  static std::vector<std::pair<FontSpec, DrawingFace>> made;
  FontSpec key = wanted;
  key.color = 0; // the pen's, not the font's
  const std::lock_guard<std::mutex> lock(guard);
  for (const auto &[kept, face] : made)
    if (kept == key)
      return face;
  if (made.size() >= 64)
    made.clear();
  DrawingFace face{toQFont(key)};
  face.font.setStyleStrategy(
      QFont::StyleStrategy(face.font.styleStrategy() | QFont::NoSubpixelAntialias));
  const QFontMetrics metrics(face.font);
  for (char16_t c = 0x20; c < 0x7F; ++c)
    face.widestAscii = std::max(face.widestAscii, metrics.horizontalAdvance(QChar(c)));
  made.emplace_back(key, face);
  return face;
}

// Wrapped text cut to the lines that fit the height, the last one ending in an ellipsis when
// text remains; each line fits the width, so drawing it wraps nothing again.
QString elideWrapped(const QString &text, const QFont &font, const Rect &rect) {
  const QFontMetrics metrics(font);
  QTextLayout layout(text, font);
  layout.beginLayout();
  QStringList lines;
  double y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(rect.width());
    const bool lastThatFits = y + 2 * metrics.lineSpacing() > rect.height();
    if (lastThatFits) {
      lines << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight,
                                  rect.width());
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
    y += metrics.lineSpacing();
  }
  layout.endLayout();
  return lines.join(QLatin1Char('\n'));
}

// Whether a line of plain ASCII is too short to overflow the width even in the font's widest
// glyphs; shortening a text measures it, which costs as much as drawing it.
bool surelyFits(const QString &text, int widestAscii, int width) {
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
  return ascii && text.size() * (widestAscii + 1) <= width;
}

// Shortens the text to fit the rectangle, ending in an ellipsis, when it is too long.
QString elide(const QString &text, const DrawingFace &face, const Rect &rect, unsigned flags) {
  if (!(flags & tfEndEllipsis))
    return text;
  if ((flags & tfWordBreak) && !(flags & tfSingleLine))
    return elideWrapped(text, face.font, rect);
  if (surelyFits(text, face.widestAscii, rect.width()))
    return text;
  const QFontMetrics metrics(face.font);
  return metrics.elidedText(text, Qt::ElideRight, rect.width(),
                            (flags & tfNoPrefix) ? 0 : Qt::TextShowMnemonic);
}

} // namespace

namespace {

// One left-aligned line without mnemonics: drawn from its baseline, it skips the line breaking
// that a layout in a rectangle does, which costs as much as the shaping.
bool isPlainLine(unsigned flags) {
  return (flags & tfSingleLine) && (flags & tfNoPrefix) && !(flags & (tfCenter | tfRight));
}

// Where a layout in the rectangle starts the line's baseline: the line's height is the
// leading rounded up plus ascent and descent, and it is centred or aligned in the rectangle.
QPointF baselineStart(const QFont &font, const Rect &rect, unsigned flags) {
  const QFontMetricsF metrics(font);
  const qreal leading = std::ceil(metrics.leading());
  const qreal height = leading + metrics.ascent() + metrics.descent();
  qreal top = rect.top;
  if (flags & tfVCenter)
    top += (rect.height() - height) / 2;
  else if (flags & tfBottom)
    top += rect.height() - height;
  return {qreal(rect.left), top + leading + metrics.ascent()};
}

// Draws into a view of the caller's pixels, the rectangle's origin at the device point origin
// of the view; answers whether the text was shortened to fit.
bool drawTextInto(QImage &view, double scale, QPoint origin, const Rect &rect,
                  const std::string &text, const FontSpec &font, unsigned flags) {
  const QRectF visible(QPointF(-origin) / scale, QSizeF(view.size()) / scale);
  const QRectF clip = visible.intersected(toQRect(rect));
  if (clip.isEmpty() || text.empty())
    return false;
  view.setDevicePixelRatio(scale);
  QPainter painter(&view);
  painter.translate(QPointF(origin) / scale);
  const DrawingFace face = drawingFace(font);
  const QFont &qfont = face.font;
  painter.setFont(qfont);
  painter.setPen(toQColor(font.color));
  painter.setClipRect(toQRect(rect));
  const QString whole = toQString(text);
  const QString shown = elide(whole, face, rect, flags);
  if (isPlainLine(flags))
    painter.drawText(baselineStart(qfont, rect, flags), shown);
  else
    painter.drawText(toQRect(rect), qtFlags(flags), shown);
  const bool wrapped = (flags & tfWordBreak) && !(flags & tfSingleLine);
  return !wrapped && shown != whole;
}

} // namespace

bool drawText(std::uint32_t *pixels, int width, int height, const Rect &rect,
              const std::string &text, const FontSpec &font, unsigned flags, double scale) {
  QImage view(reinterpret_cast<uchar *>(pixels), width, height, width * 4, QImage::Format_ARGB32);
  return drawTextInto(view, scale, {0, 0}, rect, text, font, flags);
}

bool drawTextOnOpaque(std::uint32_t *pixels, int width, int height, int stride, Point origin,
                      const Rect &rect, const std::string &text, const FontSpec &font,
                      unsigned flags, double scale) {
  // Opaque pixels read the same as RGB32, which Qt paints without converting to and fro.
  QImage view(reinterpret_cast<uchar *>(pixels), width, height, stride * 4, QImage::Format_RGB32);
  return drawTextInto(view, scale, {origin.x, origin.y}, rect, text, font, flags);
}

Size measureText(const std::string &text, const FontSpec &font, unsigned flags, int maxWidth) {
  const QFontMetrics metrics(toQFont(font));
  const QRect bounds = (flags & tfWordBreak) && maxWidth > 0 ? QRect(0, 0, maxWidth, 100000)
                                                             : QRect(0, 0, 100000, 100000);
  const QRect used = metrics.boundingRect(
      bounds, qtFlags(flags & ~(tfCenter | tfRight | tfVCenter | tfBottom)), toQString(text));
  return {used.width(), std::max(used.height(), metrics.height())};
}

} // namespace tarvo::platform

namespace tarvo::platform {

namespace {

bool isRegionalIndicator(const QString &s, qsizetype i) {
  if (i < 0 || i + 1 >= s.size() || !s[i].isHighSurrogate())
    return false;
  const char32_t c = QChar::surrogateToUcs4(s[i], s[i + 1]);
  return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Whether a boundary splits a pair of regional indicators (one flag). The boundary finder of
// some Qt versions breaks between every indicator.
bool insideFlag(const QString &s, qsizetype pos) {
  int before = 0;
  for (qsizetype i = pos - 2; isRegionalIndicator(s, i); i -= 2)
    ++before;
  return before % 2 == 1 && isRegionalIndicator(s, pos);
}

// UTF-8 bytes of the UTF-16 units [from, to) of s.
int utf8Length(const QString &s, qsizetype from, qsizetype to) {
  return int(QStringView(s).mid(from, to - from).toUtf8().size());
}

} // namespace

std::vector<CaretStop> caretStops(const std::string &utf8, const FontSpec &font) {
  const QString s = toQString(utf8);
  QTextLayout layout(s, toQFont(font));
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid())
    line.setLineWidth(1e7); // one line, never wrapped
  layout.endLayout();
  std::vector<CaretStop> stops;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
  int byte = 0;
  qsizetype previous = 0;
  for (qsizetype pos = 0; pos >= 0; pos = finder.toNextBoundary()) {
    if (insideFlag(s, pos))
      continue;
    byte += utf8Length(s, previous, pos);
    previous = pos;
    const int x = line.isValid() ? int(std::lround(line.cursorToX(int(pos)))) : 0;
    stops.push_back({byte, x});
    if (pos == s.size())
      break;
  }
  return stops;
}

std::string validUtf8(const std::string &text) {
  return fromQString(toQString(text));
}

} // namespace tarvo::platform
