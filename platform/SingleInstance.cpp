#include "platform/SingleInstance.h"

#include "platform/HandOverMessage.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarvo::platform {
namespace {

constexpr int kTimeoutMs = 3000;
constexpr char kDone[] = "ok\n";
constexpr char kRefused[] = "bad\n";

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

bool handOver(const QString &name, const std::vector<std::string> &files) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kTimeoutMs))
    return false;
  const std::string message = encodeHandOver(files);
  socket.write(message.data(), qint64(message.size()));
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(kTimeoutMs))
      return false;
  // The running instance answers once it has the request; a hung instance still counts as
  // running, so this start ends either way.
  socket.waitForReadyRead(kTimeoutMs);
  return true;
}

} // namespace

struct SingleInstance::Impl {
  std::string name;
  QLocalServer server;
  Request onRequest;

  void serve(QLocalSocket *socket) {
    auto received = std::make_shared<std::string>();
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received] {
      const QByteArray chunk = socket->readAll();
      received->append(chunk.constData(), std::size_t(chunk.size()));
      std::vector<std::string> files;
      const HandOverParse parsed = decodeHandOver(*received, files);
      if (parsed == HandOverParse::Incomplete)
        return;
      socket->write(parsed == HandOverParse::Complete ? kDone : kRefused);
      socket->flush();
      socket->disconnectFromServer();
      received->clear();
      // Handled from the loop, so that a modal import never runs inside this socket's handler.
      if (parsed == HandOverParse::Complete && onRequest)
        QTimer::singleShot(0, &server, [this, files = std::move(files)] { onRequest(files); });
    });
  }
};

SingleInstance::SingleInstance(std::string name) : impl_(std::make_unique<Impl>()) {
  impl_->name = std::move(name);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::activateRunningInstance(const std::vector<std::string> &files,
                                             Request onRequest) {
  const QString name = QString::fromStdString(impl_->name);
  StartLock lock(impl_->name);
  if (handOver(name, files))
    return true;
  // Nobody answered: a socket file left by a crashed instance is stale.
  QLocalServer::removeServer(name);
  impl_->onRequest = std::move(onRequest);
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
