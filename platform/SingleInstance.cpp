#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarvo::platform {
namespace {

constexpr int kTimeoutMs = 3000;
constexpr char kActivate[] = "activate\n";
constexpr char kDone[] = "ok\n";

// Serialises the test-and-listen step of two starts at the same moment, so that exactly one
// becomes the running instance.
class StartLock {
public:
  explicit StartLock(const std::string &name)
      : fd_(::open((name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0)
      ::flock(fd_, LOCK_EX);
  }
  ~StartLock() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  StartLock(const StartLock &) = delete;
  StartLock &operator=(const StartLock &) = delete;

private:
  int fd_;
};

bool handOver(const QString &name) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kTimeoutMs))
    return false;
  socket.write(kActivate);
  if (!socket.waitForBytesWritten(kTimeoutMs))
    return false;
  // The running instance answers once it has handled the request; a hung instance still counts
  // as running, so this start ends either way.
  socket.waitForReadyRead(kTimeoutMs);
  return true;
}

} // namespace

struct SingleInstance::Impl {
  std::string name;
  QLocalServer server;
  std::function<void()> onActivate;

  void serve(QLocalSocket *socket) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
      if (!socket->canReadLine())
        return;
      if (socket->readLine() == kActivate && onActivate)
        onActivate();
      socket->write(kDone);
      socket->flush();
      socket->disconnectFromServer();
    });
  }
};

SingleInstance::SingleInstance(std::string name) : impl_(std::make_unique<Impl>()) {
  impl_->name = std::move(name);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::activateRunningInstance(std::function<void()> onActivate) {
  const QString name = QString::fromStdString(impl_->name);
  StartLock lock(impl_->name);
  if (handOver(name))
    return true;
  // Nobody answered: a socket file left by a crashed instance is stale.
  QLocalServer::removeServer(name);
  impl_->onActivate = std::move(onActivate);
  impl_->server.setSocketOptions(QLocalServer::UserAccessOption);
  if (!impl_->server.listen(name))
    return false;
  QObject::connect(&impl_->server, &QLocalServer::newConnection, &impl_->server, [this] {
    while (QLocalSocket *socket = impl_->server.nextPendingConnection())
      impl_->serve(socket);
  });
  return false;
}

bool SingleInstance::isListening() const {
  return impl_->server.isListening();
}

} // namespace tarvo::platform
