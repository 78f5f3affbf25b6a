/*
 * Wraps a text document that never loads a resource, takes raw page bytes and decodes them, then
 * renders the page or finds a link at a point. Render and LinkAt both set the text width first, so
 * a point is matched against the layout that was drawn at that width.
 */
#include "RichText.h"
#include "QtConvert.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <QTextDocument>

#include <cmath>
#include <cstring>

namespace tarvo::platform {
namespace {

// Nothing a page names is loaded: no remote request and no local file behind its back.
class SealedDocument : public QTextDocument {
protected:
  // Every resource request, image or style sheet, gets an empty answer, so nothing is fetched or
  // read from disk.
  QVariant loadResource(int, const QUrl &) override { return {}; }
};

} // namespace

struct RichTextPage::Impl {
  SealedDocument document;
};

RichTextPage::RichTextPage() : impl_(std::make_unique<Impl>()) {
  impl_->document.setDocumentMargin(0);
}

RichTextPage::~RichTextPage() = default;

void RichTextPage::SetHtml(const std::string &bytes) {
  const QByteArray data(bytes.data(), qsizetype(bytes.size()));
  QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
  // decoderForHtml reads a byte order mark or the page's charset and gives UTF-8 when it finds
  // neither; an invalid decoder means the named encoding is not supported, and the bytes are then
  // read as UTF-8.
  impl_->document.setHtml(decoder.isValid() ? QString(decoder(data)) : QString::fromUtf8(data));
}

bool RichTextPage::HasBody() const {
  // A page of nothing but blanks counts as empty.
  return !impl_->document.toPlainText().trimmed().isEmpty();
}

std::vector<std::uint32_t> RichTextPage::Render(int width, int height, double scale) const {
  // The image is in device pixels: 300 x 200 at scale 1.5 gives 450 x 300, while the painter's
  // scale keeps the layout in logical pixels.
  const int w = int(std::lround(width * scale)), h = int(std::lround(height * scale));
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    impl_->document.setTextWidth(width);
    impl_->document.drawContents(&painter, QRectF(0, 0, width, height));
  }
  // Qt paints into a premultiplied image; the result is converted to the non-premultiplied ARGB
  // that the caller expects.
  image = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
  // Rows are copied one scanline at a time, so the image's own row stride is never assumed to
  // equal w * 4.
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels.data() + std::size_t(y) * std::size_t(w), image.constScanLine(y),
                std::size_t(w) * 4);
  return pixels;
}

std::string RichTextPage::LinkAt(int width, Point point) const {
  impl_->document.setTextWidth(width);
  // anchorAt gives an empty string off links, so the caller gets "".
  return fromQString(impl_->document.documentLayout()->anchorAt(QPointF(point.x, point.y)));
}

} // namespace tarvo::platform
