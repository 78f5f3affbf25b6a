#include "SvgRaster.h"
#include "QtConvert.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace tarvo::platform {

bool rasterizeSvg(const std::string &svgPath, const std::string &pngPath, std::string &error,
                  int width, int height) {
  QSvgRenderer renderer(toQString(svgPath));
  if (!renderer.isValid()) {
    error = "cannot read " + svgPath;
    return false;
  }
  const QSize size = width > 0 && height > 0 ? QSize(width, height) : renderer.defaultSize();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    renderer.render(&painter);
  }
  if (!image.convertToFormat(QImage::Format_ARGB32).save(toQString(pngPath), "PNG")) {
    error = "cannot write " + pngPath;
    return false;
  }
  return true;
}

} // namespace tarvo::platform
