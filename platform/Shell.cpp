#include "platform/Shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tarvo::platform {
namespace {

int gSignalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

QUrl targetUrl(const QString &target) {
  if (target.startsWith("mailto:", Qt::CaseInsensitive))
    return QUrl("mailto:" + target.mid(7).trimmed(), QUrl::TolerantMode);
  if (target.contains("://"))
    return QUrl(target, QUrl::TolerantMode);
  return QUrl::fromLocalFile(target);
}

QString startFolder(const std::string &root) {
  const QString name = QString::fromStdString(root);
  if (name.compare("desktop", Qt::CaseInsensitive) == 0)
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!name.isEmpty() && QFileInfo(name).isDir())
    return name;
  return QDir::homePath();
}

} // namespace

struct DesktopSession::Impl {
  QApplication application;
  std::unique_ptr<QSocketNotifier> signalNotifier;
  Impl(int &argc, char **argv) : application(argc, argv) {}
};

DesktopSession::DesktopSession(int &argc, char **argv)
    : impl_(std::make_unique<Impl>(argc, argv)) {}

DesktopSession::~DesktopSession() = default;

std::vector<std::string> DesktopSession::arguments() const {
  std::vector<std::string> args;
  const QStringList all = QCoreApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i)
    args.push_back(all[i].toStdString());
  return args;
}

void DesktopSession::quitOnTerminationSignals() {
  if (gSignalPipe[0] < 0 && ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return;
  impl_->signalNotifier = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
  QObject::connect(impl_->signalNotifier.get(), &QSocketNotifier::activated, [] {
    char buffer[16];
    while (::read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
    }
    QCoreApplication::quit();
  });
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    sigaction(signal, &action, nullptr);
}

void DesktopSession::runLater(int milliseconds, std::function<void()> function) {
  QTimer::singleShot(milliseconds, &impl_->application, std::move(function));
}

int DesktopSession::exec() {
  return QApplication::exec();
}

void DesktopSession::quit() {
  QCoreApplication::quit();
}

bool ShellOpen(const std::string &target) {
  const QString text = QString::fromStdString(target).trimmed();
  if (text.isEmpty())
    return false;
  return QDesktopServices::openUrl(targetUrl(text));
}

std::optional<std::string> BrowseForFolder(const std::string &title, const std::string &root) {
  const QString folder = QFileDialog::getExistingDirectory(
      nullptr, QString::fromStdString(title), startFolder(root), QFileDialog::ShowDirsOnly);
  if (folder.isEmpty())
    return std::nullopt;
  return folder.toStdString();
}

} // namespace tarvo::platform
