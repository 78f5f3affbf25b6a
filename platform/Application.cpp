/*
 * Implements the platform layer over Qt. Application owns the QApplication, ModalLoop wraps a
 * QEventLoop, Timer wraps a QTimer, and the free functions call Qt's screen, clipboard, dialog,
 * desktop-service and image calls. Work from other threads reaches the main thread through
 * postCall, which queues a function on the application object. postMessage builds on postCall and
 * delivers only while the receiver exists, using a weak pointer to a cell the receiver owns.
 */
#include "Application.h"
#include "QtConvert.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QImage>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QUrl>

#include <cstring>

namespace tarvo::platform {

struct Application::Impl {
  QApplication app;
  // QApplication keeps using argc and argv, so both must stay valid for the object's lifetime.
  Impl(int &argc, char **argv) : app(argc, argv) {}
};

Application::Application(int &argc, char **argv) : impl_(std::make_unique<Impl>(argc, argv)) {}
Application::~Application() = default;
int Application::exec() {
  return QApplication::exec();
}
void Application::quit(int code) {
  QApplication::exit(code);
}
bool Application::exists() {
  return QCoreApplication::instance() != nullptr;
}
void Application::processEvents() {
  QCoreApplication::processEvents();
}
void Application::processEventsUntil(const std::function<bool()> &done) {
  // done is checked before each wait, so a true value on entry returns at once; otherwise some
  // event must make it true, or the loop keeps waiting.
  while (!done())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct ModalLoop::Impl {
  QEventLoop loop;
  bool running = false;
};

ModalLoop::ModalLoop() : impl_(std::make_unique<Impl>()) {}
ModalLoop::~ModalLoop() = default;

int ModalLoop::exec() {
  // running is true only while exec is inside the nested loop, before and after it isRunning is
  // false.
  impl_->running = true;
  const int code = impl_->loop.exec(QEventLoop::DialogExec);
  impl_->running = false;
  return code;
}

void ModalLoop::exit(int code) {
  impl_->loop.exit(code);
}
bool ModalLoop::isRunning() const {
  return impl_->running;
}

void postCall(std::function<void()> call) {
  // Posted to the application object, the call runs on that object's thread, in posting order.
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

// self_ is the only owner of the cell pointing at this receiver; when the receiver is destroyed,
// every weak copy taken by postMessage expires.
MessageReceiver::MessageReceiver() : self_(std::make_shared<MessageReceiver *>(this)) {}
MessageReceiver::~MessageReceiver() = default;

void postMessage(MessageReceiver &target, int number, std::intptr_t wparam, std::intptr_t lparam) {
  std::weak_ptr<MessageReceiver *> weak = target.self_;
  postCall([weak, number, wparam, lparam] {
    // lock fails once the receiver is gone, so its message is dropped.
    if (auto receiver = weak.lock())
      (*receiver)->messageReceived(number, wparam, lparam);
  });
}

struct Timer::Impl {
  QTimer timer;
};

Timer::Timer(std::function<void()> onTick) : impl_(std::make_unique<Impl>()) {
  QObject::connect(&impl_->timer, &QTimer::timeout, std::move(onTick));
}
Timer::~Timer() = default;

void Timer::start(int intervalMs, bool singleShot) {
  impl_->timer.setSingleShot(singleShot);
  // Negative intervals are clamped to 0; starting a running timer restarts it.
  impl_->timer.start(std::max(0, intervalMs));
}
void Timer::stop() {
  impl_->timer.stop();
}
bool Timer::isActive() const {
  return impl_->timer.isActive();
}

Rect workArea() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  // With no primary screen, a fixed 1024 × 768 area at the origin is returned.
  return screen ? fromQRect(screen->availableGeometry()) : Rect{0, 0, 1024, 768};
}

Size screenSize() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? Size{screen->size().width(), screen->size().height()} : Size{1024, 768};
}

double deviceScale() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

int doubleClickInterval() {
  return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}
// The desktop does not publish key repeat settings; these match common defaults.
int keyboardRepeatDelay() {
  return 500;
}
int keyboardRepeatRate() {
  return 30;
}

void moveCursor(Point p) {
  QCursor::setPos(p.x, p.y);
}

std::string clipboardText() {
  return fromQString(QGuiApplication::clipboard()->text());
}
void setClipboardText(const std::string &text) {
  QGuiApplication::clipboard()->setText(toQString(text));
}

std::vector<std::string> openFileDialog(const std::string &title, const std::string &folder,
                                        const std::string &filter, bool multiple) {
  std::vector<std::string> files;
  // Both branches return an empty list when the dialog is cancelled.
  if (multiple) {
    for (const QString &f : QFileDialog::getOpenFileNames(nullptr, toQString(title),
                                                          toQString(folder), toQString(filter)))
      files.push_back(fromQString(f));
    return files;
  }
  const QString f =
      QFileDialog::getOpenFileName(nullptr, toQString(title), toQString(folder), toQString(filter));
  if (!f.isEmpty())
    files.push_back(fromQString(f));
  return files;
}

std::string saveFileDialog(const std::string &title, const std::string &path,
                           const std::string &filter) {
  return fromQString(
      QFileDialog::getSaveFileName(nullptr, toQString(title), toQString(path), toQString(filter)));
}

std::string folderDialog(const std::string &title, const std::string &folder) {
  QString chosen = QFileDialog::getExistingDirectory(nullptr, toQString(title), toQString(folder));
  // A chosen folder always ends in "/", so a file name can be appended directly; a cancel still
  // gives "".
  if (!chosen.isEmpty() && !chosen.endsWith('/'))
    chosen += '/';
  return fromQString(chosen);
}

bool openUrl(const std::string &url) {
  return QDesktopServices::openUrl(QUrl(toQString(url)));
}
bool openFile(const std::string &path) {
  // fromLocalFile makes the path a file URL, so characters such as "#" or spaces are not read as
  // URL syntax.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(path)));
}

bool decodeImage(const std::string &bytes, int &width, int &height,
                 std::vector<std::uint32_t> &argb) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar *>(bytes.data()), qsizetype(bytes.size())))
    return false;
  // After conversion, each line is copied through constScanLine into an array of exactly width ×
  // height pixels.
  image = image.convertToFormat(QImage::Format_ARGB32);
  width = image.width();
  height = image.height();
  argb.resize(std::size_t(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(argb.data() + std::size_t(y) * width, image.constScanLine(y),
                std::size_t(width) * 4);
  return true;
}

} // namespace tarvo::platform
