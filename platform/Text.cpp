#include "Text.h"
#include "QtConvert.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>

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

// Shortens the text to fit the width, ending in an ellipsis, when it is too long.
QString elide(const QString &text, const QFont &font, int width, unsigned flags) {
  if (!(flags & tfEndEllipsis))
    return text;
  const QFontMetrics metrics(font);
  return metrics.elidedText(text, Qt::ElideRight, width,
                            (flags & tfNoPrefix) ? 0 : Qt::TextShowMnemonic);
}

} // namespace

void drawText(std::uint32_t *pixels, int width, int height, const Rect &rect,
              const std::string &text, const FontSpec &font, unsigned flags, double scale) {
  const Rect clip = rect.intersected(
      {0, 0, int(std::ceil(width / scale - 1e-9)), int(std::ceil(height / scale - 1e-9))});
  if (clip.isEmpty() || text.empty())
    return;
  QImage view(reinterpret_cast<uchar *>(pixels), width, height, width * 4, QImage::Format_ARGB32);
  view.setDevicePixelRatio(scale);
  QPainter painter(&view);
  const QFont qfont = toQFont(font);
  painter.setFont(qfont);
  painter.setPen(toQColor(font.color));
  painter.setClipRect(toQRect(clip));
  const QString shown = elide(toQString(text), qfont, rect.width(), flags);
  painter.drawText(toQRect(rect), qtFlags(flags), shown);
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
