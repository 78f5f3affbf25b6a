/*
 * Makes one QObject the desktop's handler for http, https, file and mailto URLs, so
 * QDesktopServices calls its open slot instead of launching anything.
 */
#include "platform/LinkRecorder.h"

#include "platform/QtConvert.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

namespace tarvo::platform {

namespace {

const char *const kSchemes[] = {"http", "https", "file", "mailto"};

class UrlSink : public QObject {
  Q_OBJECT
public:
  std::vector<std::string> opened;
public slots:
  // The URL is stored fully encoded.
  void open(const QUrl &url) { opened.push_back(fromQString(url.toString(QUrl::FullyEncoded))); }
};

} // namespace

struct LinkRecorder::Impl {
  UrlSink sink;
};

LinkRecorder::LinkRecorder() : impl_(std::make_unique<Impl>()) {
  for (const char *scheme : kSchemes)
    QDesktopServices::setUrlHandler(scheme, &impl_->sink, "open");
}

LinkRecorder::~LinkRecorder() {
  for (const char *scheme : kSchemes)
    QDesktopServices::unsetUrlHandler(scheme);
}

std::vector<std::string> LinkRecorder::Opened() const {
  return impl_->sink.opened;
}

} // namespace tarvo::platform

#include "LinkRecorder.moc"
