/*
 * Reads the frame layout a skin SVG declares on its root tag, and renders the SVG to PNG. The
 * result of svgStripOf is meant to be passed as the strip argument of rasterizeSvg. Rendering
 * points the renderer's view box at one frame's slice at a time and paints that slice into its own
 * pixel cell, so every frame gets a whole number of pixels.
 */
#include "SvgRaster.h"
#include "QtConvert.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>

namespace tarvo::platform {

SvgStrip svgStripOf(const std::string &svgPath) {
  QFile file(toQString(svgPath));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QString text = QString::fromUtf8(file.readAll());
  // Only the root element's attributes count.
  const QRegularExpression root(QStringLiteral("<svg\\b[^>]*>"));
  // When no "<svg" tag matches, captured(0) is empty, the frames pattern finds nothing, and the
  // default single frame results.
  const QString head = root.match(text).captured(0);
  const QRegularExpression frames(QStringLiteral("\\bdata-([hv])frames\\s*=\\s*\"(\\d+)\""));
  const QRegularExpressionMatch m = frames.match(head);
  // Only the first data-hframes or data-vframes attribute on the root counts, and a count of 0
  // gives the default strip.
  if (!m.hasMatch() || m.captured(2).toInt() < 1)
    return {};
  return {m.captured(2).toInt(), m.captured(1) == QStringLiteral("v")};
}

bool rasterizeSvg(const std::string &svgPath, const std::string &pngPath, std::string &error,
                  double scale, SvgStrip strip) {
  QSvgRenderer renderer(toQString(svgPath));
  if (!renderer.isValid()) {
    error = "cannot read " + svgPath;
    return false;
  }
  const QRectF box = renderer.viewBoxF();
  const QSize own = renderer.defaultSize();
  // The count is kept at 1 or more, so a zero or negative strip never divides by zero.
  const int n = std::max(1, strip.frames);
  // One frame in source units and in pixels.
  const double frameW = strip.vertical ? own.width() : double(own.width()) / n;
  const double frameH = strip.vertical ? double(own.height()) / n : own.height();
  // Example: a horizontal strip 300x40 with 3 frames at scale 1.5 gives frameW 100, pixW 150 and
  // pixH 60, so the image is 450x60. Rounding each frame, rather than the whole strip, keeps every
  // cell the same width.
  const int pixW = std::max(1, int(std::lround(frameW * scale)));
  const int pixH = std::max(1, int(std::lround(frameH * scale)));
  QImage image(strip.vertical ? pixW : pixW * n, strip.vertical ? pixH * n : pixH,
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    // The view box is sliced, not the default size, so a view box with an offset or with units
    // other than pixels still maps each frame to its own cell.
    const double boxW = box.width() / (strip.vertical ? 1 : n);
    const double boxH = box.height() / (strip.vertical ? n : 1);
    for (int i = 0; i < n; ++i) {
      const double bx = box.x() + (strip.vertical ? 0 : i * boxW);
      const double by = box.y() + (strip.vertical ? i * boxH : 0);
      renderer.setViewBox(QRectF(bx, by, boxW, boxH));
      const QRectF target(strip.vertical ? 0 : i * pixW, strip.vertical ? i * pixH : 0, pixW, pixH);
      painter.save();
      // The clip keeps anything a frame draws past its edge out of the neighbouring cells.
      painter.setClipRect(target);
      renderer.render(&painter, target);
      painter.restore();
    }
  }
  // The image is converted from premultiplied to straight alpha before saving, because PNG stores
  // non-premultiplied colour.
  if (!image.convertToFormat(QImage::Format_ARGB32).save(toQString(pngPath), "PNG")) {
    error = "cannot write " + pngPath;
    return false;
  }
  return true;
}

} // namespace tarvo::platform
