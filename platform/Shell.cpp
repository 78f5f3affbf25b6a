/*
 * Opens targets with the desktop, shows a file in its folder, runs the folder picker, and turns
 * termination signals into a normal quit. The signal path is a pipe: the signal handler writes a
 * byte to it, and a notifier on the event loop reads the pipe and quits, so no Qt code runs inside
 * the handler.
 */
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUrl>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Application.h"
#include "platform/QtConvert.h"

namespace tarvo::platform {
namespace {

int gSignalPipe[2] = {-1, -1};

// Writing to a pipe is allowed inside a signal handler; on a full pipe the non-blocking write just
// fails, since one pending byte is enough to quit.
void onTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

std::string startFolder(const std::string &root) {
  // "desktop" in any case gives the desktop folder; an existing folder is used as given; anything
  // else, an empty root included, gives the home folder.
  if (toQString(root).compare("desktop", Qt::CaseInsensitive) == 0)
    return fromQString(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
  if (!root.empty() && QFileInfo(toQString(root)).isDir())
    return root;
  return fromQString(QDir::homePath());
}

bool isMailLink(const QString &target) {
  return target.startsWith("mailto:", Qt::CaseInsensitive);
}

} // namespace

bool ShellOpen(const std::string &target) {
  const QString text = toQString(target).trimmed();
  if (text.isEmpty())
    return false;
  // "mailto: name@host" (with a blank) is how mail links are often written.
  if (isMailLink(text))
    return openUrl("mailto:" + fromQString(text.mid(7).trimmed()));
  // Any text without "://", such as a plain path, is opened as a file.
  if (!text.contains("://"))
    return openFile(fromQString(text));
  return openUrl(fromQString(text));
}

bool ShowInFolder(const std::string &file) {
  const QFileInfo info(toQString(file));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                       "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    // ShowItems takes a list of file URIs and a startup id, here empty; the call blocks for up to
    // 2000 ms, and only a normal reply, not an error, counts as shown.
    call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    if (bus.call(call, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage)
      return true;
  }
  // Falls back to opening the folder that holds the file.
  return openFile(fromQString(info.absolutePath()));
}

std::optional<std::string> BrowseForFolder(const std::string &title, const std::string &root) {
  const std::string chosen = folderDialog(title, startFolder(root));
  // An empty result from the dialog is taken as a cancel.
  if (chosen.empty())
    return std::nullopt;
  return chosen;
}

void QuitOnTerminationSignals() {
  // A second call does nothing because the pipe already exists; if the pipe cannot be made, no
  // handler is installed.
  if (gSignalPipe[0] >= 0 || ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return;
  auto *notifier =
      new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char buffer[16];
    // The pipe is drained in full until the non-blocking read fails, so several signals lead to
    // one quit.
    while (::read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
    }
    Application::quit(0);
  });
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART restarts system calls that a signal interrupts, so the rest of the program sees no
  // EINTR from them.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    sigaction(signal, &action, nullptr);
}

} // namespace tarvo::platform
