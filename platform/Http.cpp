/*
 * Runs one bounded HTTP GET on the main thread. The constructor starts the deadline, then
 * Impl::start sends the request and routes the reply's header, data and finished signals to
 * checkLength, readSome and answered. Redirects are followed by hand: the old reply is dropped and
 * start runs again, under the same deadline. Every ending goes through finish, which runs once and
 * posts the handler to the event loop; a weak reference to the alive flag keeps a posted handler
 * from running after the fetch is destroyed.
 */
#include "Http.h"
#include "Application.h"
#include "QtConvert.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace tarvo::platform {
namespace {

// Only a valid http or https address with a host is fetched; anything else, including a redirect
// target without a host, ends as Failed.
bool isWebAddress(const QUrl &url) {
  return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") &&
         !url.host().isEmpty();
}

QNetworkRequest plainGet(const QUrl &url) {
  QNetworkRequest request(url);
  request.setRawHeader("Accept-Charset", "utf-8");
  // Always sent to the network and never written to the cache, so a stale document is never
  // answered.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // Redirects are followed here, so that their number and their targets can be checked.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  return request;
}

} // namespace

// Main thread only. `reply` is the request in flight; `done` is set once the answer is decided,
// after which nothing of the reply is read any more.
struct HttpGet::Impl {
  HttpLimits limits;
  Handler handler;
  QNetworkAccessManager manager;
  QTimer deadline;
  QNetworkReply *reply = nullptr;
  QByteArray body;
  int redirects = 0;
  bool done = false;
  // Posted handler calls hold only a weak reference to this, so once the Impl is destroyed they do
  // nothing.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  Impl(HttpLimits l, Handler h) : limits(l), handler(std::move(h)) {
    // This is a process-wide Qt setting; it is applied again on each fetch.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    deadline.setSingleShot(true);
    // With manager as context, the connection ends with the Impl; a timeout reports status 0.
    QObject::connect(&deadline, &QTimer::timeout, &manager,
                     [this] { finish(HttpOutcome::TimedOut, 0); });
  }

  ~Impl() {
    *alive = false;
    dropReply();
  }

  void start(const QUrl &url) {
    if (!isWebAddress(url))
      return finish(HttpOutcome::Failed, 0);
    body.clear();
    reply = manager.get(plainGet(url));
    // These connections are removed by dropReply before each redirect, so an old reply never
    // reaches the handlers.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &manager, [this] { checkLength(); });
    QObject::connect(reply, &QNetworkReply::readyRead, &manager, [this] { readSome(); });
    QObject::connect(reply, &QNetworkReply::finished, &manager, [this] { answered(); });
  }

  void checkLength() {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // An announced length over the limit ends the fetch before any body is read; without the
    // header, readSome enforces the limit.
    if (length.isValid() && length.toULongLong() > limits.MaxBytes)
      finish(HttpOutcome::TooLarge, status());
  }

  void readSome() {
    body += reply->readAll();
    // Checked after appending, so with MaxBytes 1048576 the fetch ends as soon as 1048577 bytes
    // have arrived.
    if (std::size_t(body.size()) > limits.MaxBytes)
      finish(HttpOutcome::TooLarge, status());
  }

  int status() const {
    // 0 when there is no reply or no HTTP status (the invalid attribute gives 0).
    return reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
  }

  void answered() {
    if (done)
      return;
    const int code = status();
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (code >= 300 && code < 400 && target.isValid())
      return redirect(reply->url().resolved(target.toUrl()), code);
    if (code >= 400)
      return finish(HttpOutcome::HttpError, code);
    // Status 0 means no HTTP answer came back, such as a refused or reset connection.
    if (reply->error() != QNetworkReply::NoError || code == 0)
      return finish(HttpOutcome::Failed, code);
    // Picks up bytes that readyRead did not deliver; it may itself finish with TooLarge, hence the
    // done check.
    readSome();
    if (!done)
      finish(HttpOutcome::Ok, code);
  }

  void redirect(const QUrl &target, int code) {
    // With MaxRedirects 5, the sixth redirect ends as TooManyRedirects.
    if (++redirects > limits.MaxRedirects)
      return finish(HttpOutcome::TooManyRedirects, code);
    if (target.scheme() != "http" && target.scheme() != "https")
      return finish(HttpOutcome::RefusedRedirect, code);
    dropReply();
    start(target);
  }

  void dropReply() {
    if (!reply)
      return;
    // Disconnecting before abort keeps the finished signal that abort emits away from answered.
    QObject::disconnect(reply, nullptr, &manager, nullptr);
    reply->abort();
    // Deleted later because this may run inside one of the reply's own signals.
    reply->deleteLater();
    reply = nullptr;
  }

  // The handler runs from the event loop, so that it may destroy this fetch.
  void finish(HttpOutcome outcome, int code) {
    if (done)
      return;
    done = true;
    deadline.stop();
    HttpResponse response{outcome, code, {}};
    if (outcome == HttpOutcome::Ok)
      response.Body.assign(body.constData(), std::size_t(body.size()));
    dropReply();
    body.clear();
    // The handler is copied into the posted call so that it outlives the Impl, and the fetch may
    // be destroyed from inside it.
    postCall([weak = std::weak_ptr<bool>(alive), handler = handler, response] {
      if (weak.lock())
        handler(response);
    });
  }
};

HttpGet::HttpGet(const std::string &url, Handler done, HttpLimits limits)
    : impl_(std::make_unique<Impl>(limits, std::move(done))) {
  // Started before the first request, so it covers every redirect; finish stops it.
  impl_->deadline.start(limits.TimeoutMs);
  impl_->start(QUrl(toQString(url)));
}

HttpGet::~HttpGet() = default;

} // namespace tarvo::platform
